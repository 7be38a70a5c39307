// The become-author flow on the chat mode's own templates: sign-in, registration, the two
// information windows and the description step, with its refusals and the ways out.
#include "ChatUiFixture.h"

#include "accounts/Social_API.h"
#include "chat/BecomeAuthor.h"
#include "chat/MyLibrary.h"

using namespace chat_ui_test;

namespace {

// The social network as the plug-in would answer: a profile, a refusal, or nothing.
class FakeNetwork : public ISocialAPI {
  public:
    enum class Answer { Profile, Refuse, Never };
    Answer answer = Answer::Profile;
    int signIns = 0;

    void Init() override {}
    // Answers inside the call itself, so a profile or a refusal arrives before Auth returns. Never
    // calls neither function, which leaves the time-out as the only way for the sign-in to end.
    // The failure callback may be empty and is tested first.
    void Auth(AuthCallback callback, Failure failed) override {
        ++signIns;
        if (answer == Answer::Profile) callback(Social_TempSocialApiData{512, "Vera", "Lind", ""});
        if (answer == Answer::Refuse && failed) failed();
    }
    void GetUserInfo() override {}
    void SendReferralCode(const std::string&, const std::string&) override {}
    void OpenGroup(const std::string&) override {}
    void CheckGroup(int64_t, std::function<void(bool)>) override {}
    void CancelAuth() override {}
};

class BecomeAuthorFlow : public ChatUiTest {
  protected:
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();

    // The fake network and the short time-out are in place before the mode is installed and the
    // library opened. The player is not an author yet, so opening the library leads into the
    // become-author flow, where each test starts.
    void SetUp() override {
        Social_API& api = social->object().addComponent<Social_API>();
        api.socialApi = network;
        api.authTimeoutSeconds = 2;
        social->API = &api;
        install(false);
        shell().OpenLibrary();
        step(2);
    }
    // The screen must already be open, as the pointer is dereferenced right after the check. Call
    // it again after each step: a reference to an earlier window does not follow the flow to the
    // next one.
    template <class T> T& current() {
        T* t = find<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    bool loadingShown() { return LoadingView::Instance()->IsShown(); }
    std::string toast() { return Tost::Instance->tostMsg->text(); }
};

TEST_F(BecomeAuthorFlow, SignInRegistersThenTwoWindowsAndTheDescriptionLeadIntoTheLibrary) {
    EXPECT_EQ(current<BecomeAuthorAuth>().authBtnText->text(), Localiz::G("chat_auth_fb"));
    current<BecomeAuthorAuth>().BecomeAuthor();
    EXPECT_TRUE(loadingShown());
    ASSERT_TRUE(pump([this] { return find<BecomeAuthorInfoWindow>() != nullptr; }));
    // Registered and saved before the windows: the new id, the old one kept, the secret.
    EXPECT_FALSE(loadingShown());
    // Registration gives the player a new id, and the former one, kPlayer, moves to subId.
    EXPECT_EQ(user().subId, kPlayer);
    EXPECT_GT(user().id, 1002);
    EXPECT_FALSE(user().token.empty());
    EXPECT_TRUE(chat().isAuthor);
    // The test never asks for a save, so finding the flag in the stored text shows that
    // registration itself wrote it.
    EXPECT_NE(settings.getString("Data").find("\"isAuthor\":true"), std::string::npos);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find(user().token), std::string::npos) << "the secret is never logged";
    EXPECT_EQ(find<BecomeAuthorAuth>(), nullptr);

    current<BecomeAuthorInfoWindow>().Next();
    step(2);
    // Both information windows are of the same type, so the second is looked up afresh after two
    // frames rather than reached through the first.
    current<BecomeAuthorInfoWindow>().Next();
    step(2);
    BecomeAuthorDescription& description = current<BecomeAuthorDescription>();
    // The first and last name from the network's profile, joined by a space.
    EXPECT_EQ(description.nameText->text(), "Vera Lind");
    EXPECT_EQ(shell().Library.get(), nullptr) << "the library waits for the end of the flow";
    description.Later();
    EXPECT_TRUE(pump([this] { return shell().Library.get() != nullptr; }));
    EXPECT_EQ(find<BecomeAuthor>(), nullptr);
    auto ops = server.receivedOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "UpdateAuthorDescription"), 0) << "later sends nothing";
}

TEST_F(BecomeAuthorFlow, ASignedInPlayerIsAskedToContinue) {
    // SetUp has already opened the flow for a player who is not signed in. It is closed and opened
    // again so that the button's label is chosen with the flag set.
    find<BecomeAuthor>()->Close();
    step(2);
    user().authorized = true;
    shell().OpenLibrary();
    step(2);
    EXPECT_EQ(current<BecomeAuthorAuth>().authBtnText->text(), Localiz::G("chat_continue"));
}

TEST_F(BecomeAuthorFlow, ClosingTheSignInLeavesThePlayerAReader) {
    current<BecomeAuthorAuth>().Close();
    settle();
    EXPECT_EQ(find<BecomeAuthor>(), nullptr);
    EXPECT_FALSE(chat().isAuthor);
    EXPECT_EQ(user().id, kPlayer);
    EXPECT_EQ(shell().Library.get(), nullptr);
    EXPECT_EQ(network->signIns, 0);
}

TEST_F(BecomeAuthorFlow, ARefusedOrUnansweredSignInTakesTheSpinnerDownAndTheStepStays) {
    // Both answers run on the same screen, which works only because a failed sign-in leaves the
    // step open. A refusal has taken the spinner down within two frames; with no answer it is
    // still up then, until the time-out.
    for (auto answer : {FakeNetwork::Answer::Refuse, FakeNetwork::Answer::Never}) {
        network->answer = answer;
        current<BecomeAuthorAuth>().BecomeAuthor();
        step(2);
        EXPECT_EQ(loadingShown(), answer == FakeNetwork::Answer::Never);
        // Three seconds of frames, against the two-second time-out given in SetUp.
        step(3 * units_test::kFps); // past the sign-in's time-out
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(toast(), Localiz::G("chat_sign_in_failed"));
        EXPECT_NE(find<BecomeAuthorAuth>(), nullptr);
        EXPECT_FALSE(chat().isAuthor);
    }
}

TEST_F(BecomeAuthorFlow, ARefusedRegistrationShowsTheModesToastAndTheStepStays) {
    // The sign-in itself succeeds here; the refusal comes from the mode's server. The HTTP status
    // is 200, so only the "ok" field in the body tells the client that it was refused.
    server.script("/api", 200, R"({"ok":false,"error":"closed"})");
    current<BecomeAuthorAuth>().BecomeAuthor();
    settle();
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(toast(), Localiz::G("chat_request_failed"));
    EXPECT_NE(find<BecomeAuthorAuth>(), nullptr);
    EXPECT_FALSE(chat().isAuthor);
    EXPECT_EQ(user().id, kPlayer);
}

TEST_F(BecomeAuthorFlow, TheDescriptionRefusesForbiddenWordsAndSendsOnlyWhatWasWritten) {
    current<BecomeAuthorAuth>().BecomeAuthor();
    ASSERT_TRUE(pump([this] { return find<BecomeAuthorInfoWindow>() != nullptr; }));
    current<BecomeAuthorInfoWindow>().Next();
    step(2);
    current<BecomeAuthorInfoWindow>().Next();
    step(2);
    shell().StoryContainer->BadWords = {{1, "heck"}};
    BecomeAuthorDescription& description = current<BecomeAuthorDescription>();
    // The listed word is in lower case and the text in capitals, so this also shows that the check
    // ignores case.
    description.descriptionInput->setText("What the HECK");
    description.UpdateAuthorDescription();
    settle();
    EXPECT_EQ(toast(), Localiz::G("chat_bad_words"));
    EXPECT_NE(find<BecomeAuthorDescription>(), nullptr) << "refused: the step stays";
    description.descriptionInput->setText("");
    description.socialRefInput->setText("https://example.org/vera"); // the link alone is sent
    description.UpdateAuthorDescription();
    EXPECT_TRUE(pump([this] { return shell().Library.get() != nullptr; }));
    const int id = user().id;
    const std::string link = server.withApi([id](backend::ChatApi& api) {
        for (const auto& a : api.Db()["authors"])
            if (a["user_id"] == id) return a.value("socialRef", "");
        return std::string();
    });
    EXPECT_EQ(link, "https://example.org/vera");
}

} // namespace
