#pragma once
// The chapter editor on the chat mode's unit framework: the player is the author of the
// sample story 1 ("Letters to the Lighthouse": the narration, Ada and Keeper), the phone's
// gallery is a folder holding one photo, and the desktop cropper frames what is picked.
#include "ChatUiFixture.h"

#include "chat/AddWindow.h"
#include "chat/BigInput.h"
#include "chat/CharacterList.h"
#include "chat/ChatScrollView.h"
#include "chat/ConstuctorController.h"
#include "chat/EditMenu.h"
#include "chat/ImageEditor.h"
#include "chat/ReplicaEditor.h"
#include "chat/ReplicaViews.h"
#include "engine/device/Device.h"
#include "engine/render/ImageCropFile.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/InputField.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace chat_ui_test {

class ChatEditorTest : public ChatUiTest {
  protected:
    static constexpr int kAuthor = 1001;
    static constexpr int kStory = 1;
    static constexpr const char* kSecret = "author-secret";
    std::filesystem::path gallery;

    ChatEditorTest() {
        social->Data->userData.id = kAuthor;
        // Writes need the secret the author was registered with.
        social->Data->userData.token = kSecret;
        server.withApi([](backend::ChatApi& api) {
            api.SetSecret(kAuthor, kSecret);
            return 0;
        });
        engine->addPhaseCallback(engine::Phase::Platform, "device", [] { engine::Device::instance().poll(); });
        gallery = std::filesystem::temp_directory_path() /
                  ("editor-gallery-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(gallery);
        WritePhoto(1500, 1000, {200, 40, 40});
        engine::Device::instance().media().setGalleryFolder(gallery);
        engine::Device::instance().media().setCropOperation(engine::cropImageFile);
        install();
        chat().toturialPassed = true; // the editor tutorial has its own tests
    }
    ~ChatEditorTest() override {
        engine::Device::instance().media().setGalleryFolder({});
        std::error_code ec;
        std::filesystem::remove_all(gallery, ec);
    }

    // The gallery's only photo: one colour, w x h.
    void WritePhoto(int w, int h, std::array<uint8_t, 3> rgb) {
        engine::PixelBuffer px(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = px.at(x, y);
                p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
            }
        auto png = engine::encodePng(px);
        ASSERT_TRUE(png);
        std::ofstream out(gallery / "photo.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }

    // A new, empty chapter of the story ("writing"); its number.
    int NewChapter() {
        int number = 0;
        SocketConnector::Instance->CreateChapter(kStory, [&](int n) { number = n; });
        EXPECT_TRUE(pump([&] { return number > 0; }));
        return number;
    }

    ConstuctorController& Open(int chapterNumber) {
        bool ready = false;
        shell().OpenConstuctor(kStory, chapterNumber, [&] { ready = true; });
        EXPECT_TRUE(pump([&] { return ready; }));
        settle();
        ConstuctorController* editor = ConstuctorController::Current();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    ConstuctorController& editor() { return *ConstuctorController::Current(); }
    StoryModel::ChapterData& edited() { return editor().ScrollView()->ChapterData; }

    void Type(engine::InputField* input, const std::string& text) {
        ASSERT_NE(input, nullptr);
        input->setText(text);
    }
    // Types into the big input and sends.
    void Say(const std::string& text) {
        editor().OpenInputWindow();
        step();
        Type(editor().bigInput->input.get(), text);
        editor().bigInput->OnSend();
        step(2);
    }
    // A tap on the bubble of the line shown at `position`.
    void Select(int position) {
        auto& views = editor().ScrollView()->replicasViewList;
        ASSERT_LT(position, static_cast<int>(views.size()));
        BubbleOnClick* bubble = views[static_cast<size_t>(position)]->object().getComponentInChildren<BubbleOnClick>(true);
        ASSERT_NE(bubble, nullptr);
        bubble->OnClick();
        step();
    }
    // The lines as shown, top to bottom: text, or the picture's name.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (auto& v : editor().ScrollView()->replicasViewList)
            if (v && !v->object().isPendingDestroy()) out.push_back(v->replica().type == "text" ? v->replica().text : v->replica().imageName);
        return out;
    }
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        for (auto& r : edited().replicas)
            out.push_back(r.type == "text" ? r.text : r.imageName);
        return out;
    }
    // Bubble indices of the shown lines, top to bottom.
    std::vector<int> BubbleIndices() {
        std::vector<int> out;
        for (auto& v : editor().ScrollView()->replicasViewList)
            if (BubbleOnClick* b = v->object().getComponentInChildren<BubbleOnClick>(true)) out.push_back(b->index);
        return out;
    }
    std::string Toasted() const { return Tost::Instance && Tost::Instance->tostMsg ? Tost::Instance->tostMsg->text() : ""; }

    // The chapter the stand-in holds.
    nlohmann::json StoredChapter(int chapterNumber) {
        std::ifstream in(std::filesystem::path(server.workDir()) / "Data" / "Stories" / std::to_string(kStory) / "Chapters" /
                         std::to_string(chapterNumber) / "chapter.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    int Received(const std::string& op) {
        int n = 0;
        for (const auto& o : server.receivedOps())
            n += o == op;
        return n;
    }
};

} // namespace chat_ui_test
