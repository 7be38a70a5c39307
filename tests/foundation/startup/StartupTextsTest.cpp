// Every text of the start-up scene comes from the localisation table: each text element
// carries a localised-text key, and in English and Russian the keys give these texts.
#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/TextElement.h"
#include "foundation/AppPlatform.h"
#include "foundation/LocalizController.h"
#include "foundation/LocalizedText.h"
#include "app/boot/GameBoot.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Key of each text element of the start-up scene, by the object's path.
std::map<std::string, std::string> StartupTextKeys(std::vector<std::string>& unkeyed) {
    auto resources = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
    // gtest's ASSERT macros compile only in functions that return void, so this helper, which
    // returns a map, has to use EXPECT.
    EXPECT_TRUE(resources);
    const engine::ResourceEntry* entry = resources->find(GameBoot::StartupSceneTemplate, engine::AssetKind::Text);
    EXPECT_NE(entry, nullptr);
    auto data = resources->readJson(*entry);
    EXPECT_TRUE(data);
    std::map<std::string, std::string> keys;
    // The walk is held in a std::function captured by reference, because a lambda cannot call
    // itself by name. It goes depth first and hands each child the path built so far.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                             const std::string& path) {
        // Roots start from an empty path, so the canvas becomes "/StartCanvas" and its title
        // "/StartCanvas/Title". These strings must match the table in the test letter for letter.
        const std::string here = path + "/" + o.value("name", std::string());
        bool text = false;
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const std::string type = c.value("type", std::string());
            if (type == "Text" || type == "RichText") text = true;
            // Siblings with the same name share one path, and the later key would replace the
            // earlier. A missing key field is stored as an empty string, so the object still
            // counts as keyed.
            if (type == "LocalizedText") keys[here] = c["fields"].value("key", std::string());
        }
        // This waits until the object's components have all been seen, so it does not matter
        // whether the text or its key comes first in the file.
        if (text && !keys.count(here)) unkeyed.push_back(here);
        for (const auto& child : o.value("children", nlohmann::json::array()))
            walk(child, here);
    };
    for (const auto& root : (*data)["roots"])
        walk(root, "");
    return keys;
}

TEST(StartupTexts, EveryTextIsLocalisedInEnglishAndRussian) {
    std::vector<std::string> unkeyed;
    const std::map<std::string, std::string> keys = StartupTextKeys(unkeyed);
    EXPECT_TRUE(unkeyed.empty()) << "texts without a key: " << ::testing::PrintToString(unkeyed);

    struct Case {
        const char* path;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {"/StartCanvas/Title", "Stories", "Истории"},
        {"/StartCanvas/Subtitle", "interactive illustrated stories", "интерактивные иллюстрированные истории"},
        {"/StartCanvas/LicensePopUp/Panel/Title", "Welcome!", "Добро пожаловать!"},
        {"/StartCanvas/LicensePopUp/Panel/Message",
         "Before you start, please read and accept our terms of use and privacy policy.",
         "Прежде чем начать, прочитайте и примите наши условия использования и политику конфиденциальности."},
        {"/StartCanvas/LicensePopUp/Panel/UseTermButton/Caption", "Terms of use", "Условия использования"},
        {"/StartCanvas/LicensePopUp/Panel/PrivatePolicyButton/Caption", "Privacy policy",
         "Политика конфиденциальности"},
        {"/StartCanvas/LicensePopUp/Panel/AcceptButton/Caption", "Accept", "Принять"},
        {"/StartCanvas/LicensePopUp/Panel/RejectButton/Caption", "Decline", "Отклонить"},
        {"/StartCanvas/TrackingPage/Panel/Message", "Allow the game to measure how its pages are used?",
         "Разрешить игре измерять, как используются её страницы?"},
        {"/StartCanvas/TrackingPage/Panel/AcceptButton/Caption", "Allow", "Разрешить"},
        {"/StartCanvas/NeedUpdatePopUp/Panel/Title", "Update needed", "Нужно обновление"},
        {"/StartCanvas/NeedUpdatePopUp/Panel/Message",
         "A newer version of the game is out. Please update it to go on.",
         "Вышла новая версия игры. Обновите её, чтобы продолжить."},
        {"/StartCanvas/NeedUpdatePopUp/Panel/ExitButton/Caption", "Update", "Обновить"},
    };
    // The equal counts catch a key in the scene that has no row here, and the lookup in the loop
    // below catches a row whose object is gone. Together they make the two sets of paths the same.
    EXPECT_EQ(keys.size(), std::size(cases)) << "a start-up text without a row in this table";

    auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                  LocalizController::TablePath);
    ASSERT_TRUE(table) << table.error();
    for (const auto& [system, english] : {std::pair{SystemLanguage::English, true}, {SystemLanguage::Russian, false}}) {
        // The language is set before the controller is made, so that Init already runs under it. A
        // new controller and engine for each language keep the English pass from leaking into the
        // Russian one.
        AppPlatform::SetSystemLanguage(system);
        LocalizController controller;
        controller.Init(*table);
        engine::ManualClock clock;
        engine::Engine engine(&clock);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            auto key = keys.find(c.path);
            // This must stop the test, since the end iterator has no key to read below.
            ASSERT_NE(key, keys.end());
            // The scene itself is not built here: a bare object, merely named by the path, stands
            // for each element and takes the key found in the file.
            engine::Object& o = engine.createObject(c.path);
            auto& text = o.addComponent<engine::Text>();
            o.addComponent<LocalizedText>().key = key->second;
            // The key is assigned before the frame is stepped, and the text is read only after it,
            // when the component has had its turn to fill it in.
            clock.step(1);
            EXPECT_EQ(text.text(), english ? c.english : c.russian);
        }
    }
    // The language is a setting of the whole process, so it is put back to English for the tests
    // that run after this one.
    AppPlatform::SetSystemLanguage(SystemLanguage::English);
}

} // namespace
