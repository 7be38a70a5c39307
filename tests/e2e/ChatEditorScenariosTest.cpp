// The chapter editor as an author meets it in the game: a chapter of story 1 opened
// through the mode's editor hook, two heroes (the main hero Ada and a new one from the
// avatar gallery), three lines (two texts and a picture from the phone's gallery), saved;
// after a new launch the editor shows the chapter as written and the reader reads it.
#include "GameHarness.h"

#include "chat/AddWindow.h"
#include "chat/AvatarGallery.h"
#include "chat/AvatarView.h"
#include "chat/BigInput.h"
#include "chat/CharacterList.h"
#include "chat/ChatScrollView.h"
#include "chat/ConstuctorController.h"
#include "chat/DownMenu.h"
#include "chat/EditMenu.h"
#include "chat/ModuleC.h"
#include "chat/ReplicaViews.h"
#include "chat/SocketConnector.h"
#include "chat/StoryChat.h"
#include "engine/device/Device.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace e2e {
namespace {

// An author of the sample story 1 (player 1001 on the chat backend).
constexpr const char* kAuthorSave =
    R"({"Stats":{},"Social_Data":{"userData":{"id":1001,"token":"author-secret"}},)"
    R"("CM_Data":{"isAuthor":true,"toturialPassed":true,"readingStories":[]}})";

std::string Shots() {
    const std::string dir = std::string(STORIES_BINARY_DIR) + "/screenshots/";
    std::filesystem::create_directories(dir);
    return dir;
}

// A photo in the phone's gallery folder: a sky over a sea.
void WritePhoto(const std::filesystem::path& folder) {
    engine::PixelBuffer px(900, 1200);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            uint8_t* p = px.at(x, y);
            const bool sea = y > px.height * 6 / 10;
            p[0] = sea ? 30 : static_cast<uint8_t>(120 + y * 100 / px.height);
            p[1] = sea ? 70 : static_cast<uint8_t>(90 + y * 60 / px.height);
            p[2] = sea ? 120 : 170;
            p[3] = 255;
        }
    auto png = engine::encodePng(px);
    ASSERT_TRUE(png);
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "sea.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

void Type(GameRun& run, const std::string& text) {
    run.ui().input().typeText(text);
    run.run(0.1);
}

ConstuctorController* Editor() {
    return ConstuctorController::Current();
}

// Opens the editor through the mode's hook and waits until every line is shown.
bool OpenEditor(GameRun& run, int chapterNumber) {
    bool ready = false;
    ModuleC::Instance->OpenConstuctor(1, chapterNumber, [&] { ready = true; });
    return run.runUntil([&] { return ready; }, 30);
}

// The shown lines, top to bottom: "<speaker id>:<text or picture name>".
std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& v : Editor()->ScrollView()->replicasViewList)
        if (v) out.push_back(std::to_string(v->replica().author) + ":" +
                             (v->replica().type == "text" ? v->replica().text : v->replica().imageName));
    return out;
}

TEST(ChatEditor, AnAuthorWritesAChapterWithTwoHeroesAndAPictureThatReadsBackAfterARelaunch) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kAuthorSave);
    world.chat().withApi([](backend::ChatApi& api) {
        api.SetSecret(1001, "author-secret");
        return 0;
    });
    const std::filesystem::path gallery = world.folder() / "gallery";
    WritePhoto(gallery);
    int chapterNumber = 0;
    {
        GameSettings settings = world.defaults();
        settings.galleryFolder = gallery.string();
        GameRun run(world, settings);
        ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
        run.dismissStartPopUps();
        ASSERT_EQ(ModuleC::UserId(), 1001);
        // The author's new chapter (what the story page's new-chapter action asks for).
        SocketConnector::Instance->CreateChapter(1, [&](int n) { chapterNumber = n; });
        ASSERT_TRUE(run.runUntil([&] { return chapterNumber > 0; }, 10));
        ASSERT_TRUE(OpenEditor(run, chapterNumber));
        ConstuctorController& editor = *Editor();
        EXPECT_TRUE(run.showsText("Letters to the Lighthouse / Chapter " + std::to_string(chapterNumber)));

        // A new hero with an avatar of the story gallery, named by it.
        ASSERT_TRUE(run.tapOn(*run.find("AddHero")));
        ASSERT_TRUE(run.runUntil([&] { return editor.AddWindow()->object().activeInHierarchy(); }, 10));
        ASSERT_TRUE(run.tapOn(*editor.AddWindow()->object().findPath("Card/Avatar")));
        ASSERT_TRUE(run.runUntil([&] { return run.showsText("Avatar gallery"); }, 5));
        run.run(0.5); // the sheet slides up
        engine::Object* galleryRow = nullptr;
        run.engine().visitAll([&](engine::Object& o) {
            if (!galleryRow && o.activeInHierarchy() && o.getComponent<MenuButton>() && !o.isTemplate() &&
                o.getComponent<MenuButton>()->nameText && o.getComponent<MenuButton>()->nameText->text() == "Avatar gallery")
                galleryRow = &o;
            return !galleryRow;
        });
        ASSERT_NE(galleryRow, nullptr);
        ASSERT_TRUE(run.tapOn(*galleryRow));
        ASSERT_TRUE(run.runUntil([&] { return run.live<AvatarGallery>() != nullptr; }, 10));
        AvatarGallery& avatars = *run.live<AvatarGallery>();
        run.run(1); // the common tab places an avatar a frame
        // Under a loaded machine the gallery's spinner can still cover the tabs here.
        engine::Object& storiesTab = *avatars.object().findPath("Tabs/Stories");
        ASSERT_TRUE(run.runUntil([&] { return run.onTop(storiesTab); }, 10));
        ASSERT_TRUE(run.tapOn(storiesTab));
        ASSERT_TRUE(run.runUntil([&] { return run.showsText("Keeper") && run.showsText("The Missing Key"); }, 10));
        run.run(0.5);
        EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_avatar_gallery.png"));
        AvatarView* keeper = FindActive<AvatarView>(run, [](AvatarView& v) { return v.heroName == "Keeper"; });
        ASSERT_NE(keeper, nullptr);
        ASSERT_TRUE(run.runUntil([&] { return keeper->image->sprite() != nullptr; }, 10));
        ASSERT_TRUE(run.tapOn(keeper->object()));
        run.run(0.2);
        EXPECT_EQ(editor.AddWindow()->inputText->text(), "Keeper");
        EXPECT_TRUE(editor.AddWindow()->avatarSelected);
        EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_hero_window.png"));
        ASSERT_TRUE(run.tapOn(*editor.AddWindow()->object().findPath("Card/Ok")));
        run.run(0.3);
        const int keeperId = editor.CharacterList()->SelectedCharecter().id;
        EXPECT_EQ(editor.CharacterList()->SelectedCharecter().name, "Keeper");
        EXPECT_EQ(keeperId, 3) << "after the story's heroes 0, 1 and 2";

        // Ada speaks first, then the new hero, who also shows a picture.
        ASSERT_TRUE(run.tapOn(editor.CharacterList()->mainChar->object()));
        run.run(0.2);
        ASSERT_TRUE(run.tapOn(*run.find("InputBar")->findPath("Write")));
        ASSERT_TRUE(editor.bigInput->object().activeInHierarchy());
        Type(run, "The lamp is out again.");
        ASSERT_TRUE(run.tapOn(*editor.bigInput->object().findPath("Send")));
        run.run(0.3);
        ASSERT_TRUE(run.tapOn(editor.CharacterList()->heroPresenterDictionary[keeperId]->object()));
        run.run(0.2);
        ASSERT_TRUE(run.tapOn(*run.find("InputBar")->findPath("Write")));
        Type(run, "I'll bring the spare bulb.");
        ASSERT_TRUE(run.tapOn(*editor.bigInput->object().findPath("Send")));
        run.run(0.3);
        ASSERT_TRUE(run.tapOn(*run.find("InputBar")->findPath("Picture")));
        ASSERT_TRUE(run.runUntil([&] { return editor.ScrollView()->replicasViewList.size() == 3; }, 10));
        run.run(0.5);
        const std::vector<std::string> written{"1:The lamp is out again.", "3:I'll bring the spare bulb.", "3:image_0"};
        EXPECT_EQ(Lines(), written);
        EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_lines.png"));

        // The edit menu over the first line, then left as it was.
        ASSERT_TRUE(run.tapOn(*editor.ScrollView()->replicasViewList[0]->object().findPath("Column/Bubble")));
        run.run(0.2);
        ASSERT_TRUE(editor.EditMenu()->object().activeInHierarchy());
        EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_edit_menu.png"));
        ASSERT_TRUE(run.tapOn(*editor.EditMenu()->textEdit->findPath("Cancel")));
        run.run(0.2);
        EXPECT_FALSE(editor.EditMenu()->object().activeInHierarchy());

        // Saved: the editor leaves once the stand-in holds the chapter.
        ASSERT_TRUE(run.tapOn(*run.find("Top")->findPath("Save")));
        ASSERT_TRUE(run.runUntil([&] { return Editor() == nullptr; }, 20));
        std::ifstream in(std::filesystem::path(world.chat().workDir()) / "Data/Stories/1/Chapters" /
                         std::to_string(chapterNumber) / "chapter.json");
        const auto stored = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(stored["replicas"].size(), 3u);
        EXPECT_EQ(stored["heroesIds"], nlohmann::json({0, 1, 3}));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(world.chat().workDir()) / "Data/Stories/1/Chapters" /
                                            std::to_string(chapterNumber) / "Images/image_0.jpg"));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(world.chat().workDir()) /
                                            "Data/Stories/1/Heroes/hero_3.jpg"));
    }

    // A new launch (in Russian): the editor finds the chapter as written, and the reader reads it.
    GameSettings russian = world.defaults();
    russian.Set("systemLanguage", "Russian");
    GameRun run(world, russian);
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    ASSERT_TRUE(OpenEditor(run, chapterNumber));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1:The lamp is out again.", "3:I'll bring the spare bulb.", "3:image_0"}));
    EXPECT_TRUE(Editor()->CharacterList()->heroPresenterDictionary.count(3)) << "the new hero's chip";
    EXPECT_TRUE(run.showsText("Сохранить"));
    run.run(1);
    EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_lines_ru.png"));
    ASSERT_TRUE(run.tapOn(*Editor()->ScrollView()->replicasViewList[2]->object().findPath("Picture")));
    run.run(0.2);
    ASSERT_TRUE(Editor()->EditMenu()->imageEdit->activeInHierarchy()) << "a picture line's actions";
    EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_picture_menu_ru.png"));
    ASSERT_TRUE(run.tapOn(*Editor()->EditMenu()->imageEdit->findPath("Cancel")));
    run.run(0.2);
    ASSERT_TRUE(run.tapOn(*run.find("Top")->findPath("Read")));
    ASSERT_TRUE(run.runUntil([&] { return run.live<StoryChat>() != nullptr; }, 10));
    StoryChat& reader = *run.live<StoryChat>();
    auto read = [&] {
        std::vector<std::string> out;
        for (auto& v : reader.scrollView->replicasViewList)
            if (v) out.push_back(v->replica().type == "text" ? v->replica().text : v->replica().imageName);
        return out;
    };
    // A tap per line, each once the previous one has scrolled in.
    for (size_t shown = 1; shown <= 3; ++shown) {
        run.run(1);
        ASSERT_TRUE(run.tapOn(reader.scrollView->object()));
        ASSERT_TRUE(run.runUntil([&] { return read().size() == shown; }, 5)) << shown;
    }
    EXPECT_EQ(read(), (std::vector<std::string>{"The lamp is out again.", "I'll bring the spare bulb.", "image_0"}));
    auto* picture = reader.scrollView->replicasViewList[2]->object().getComponent<ImageReplicaView>();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(run.runUntil([&] { return picture->image->sprite() != nullptr; }, 10)) << "the picture from the stand-in";
    EXPECT_EQ(picture->authorName->text(), "Keeper");
    run.run(1);
    EXPECT_TRUE(run.screenshot(Shots() + "chat_editor_preview.png"));
}

} // namespace
} // namespace e2e
