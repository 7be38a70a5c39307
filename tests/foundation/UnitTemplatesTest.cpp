// The packed UI templates: every one loads with every reference resolved, the kinds code
// creates have a template whose root carries the class that code expects, and the lookups
// serve them in folder order.
#include "UnitsFixture.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "foundation/PrefabFactory.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace units_test {
namespace {

namespace fs = std::filesystem;

class UnitTemplates : public UnitTest {};

// Whether every component type the template names is built into this program (templates of
// other subsystems name classes this test does not link).
bool allTypesKnown(const nlohmann::json& node) {
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (!engine::TypeRegistry::instance().find(c.value("type", ""))) return false;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (!allTypesKnown(child)) return false;
    return true;
}

// The field keys a component type serializes, from its registered field list.
std::set<std::string> fieldKeys(const engine::TypeInfo& type) {
    struct NoRefs : engine::FieldWriteContext {
        nlohmann::json describeRef(const engine::Entity*) override { return nullptr; }
    } ctx;
    std::set<std::string> keys;
    auto made = type.create();
    const nlohmann::json written = type.write(*made, ctx);
    for (const auto& [key, value] : written.items())
        keys.insert(key);
    return keys;
}

// Field keys that no field list reads would be dropped without a word when loading.
void expectKnownFields(const nlohmann::json& node, const std::string& path) {
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        const engine::TypeInfo* type = engine::TypeRegistry::instance().find(c.value("type", ""));
        if (!type || !c.contains("fields")) continue;
        const std::set<std::string> known = fieldKeys(*type);
        for (const auto& [key, value] : c["fields"].items())
            EXPECT_TRUE(known.count(key)) << path << ": " << type->name << " has no field \"" << key << "\"";
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        expectKnownFields(child, path + "/" + child.value("name", "Object"));
}

TEST_F(UnitTemplates, EveryTemplateLoadsWithEveryReferenceResolved) {
    const engine::Resources& res = sourceResources();
    int checked = 0;
    for (const engine::ResourceEntry* entry : res.all(engine::AssetKind::Template)) {
        if (entry->info.path.rfind("templates/demo/", 0) == 0) continue; // the engine's own demo
        SCOPED_TRACE(entry->info.path);
        auto data = res.readJson(*entry);
        ASSERT_TRUE(data) << data.error();
        auto t = engine::Template::fromJson(*data);
        ASSERT_TRUE(t) << t.error();
        if (!allTypesKnown(*data)) continue;
        EXPECT_TRUE(t->warnings().empty()) << t->warnings().front();
        expectKnownFields(*data, data->value("name", "Object"));
        ++checked;

        // Every picture an image names is packed with the app.
        t->root().visit([&](engine::Object& o) {
            for (engine::Image* image : o.getComponents<engine::Image>()) {
                if (image->spriteRef().empty()) continue;
                EXPECT_TRUE(image->spriteRef().resolve<const engine::Sprite>())
                    << o.path() << ": " << image->spriteRef().path;
            }
            return true;
        });
        // A page brings the three components it works with.
        if (t->root().getComponent<Page>()) {
            EXPECT_NE(t->root().getComponent<engine::AudioSource>(), nullptr);
            EXPECT_NE(t->root().getComponent<engine::OpacityGroup>(), nullptr);
        }
    }
    EXPECT_GE(checked, 5);
}

TEST_F(UnitTemplates, KindsThatCodeCreatesHaveTheirClassOnTheRoot) {
    // The class each kind's template must carry; a class that is not built into this
    // program yet is left to the check of the program that has it.
    const std::pair<UIUnitsNames, const char*> kinds[] = {
        {UIUnitsNames::Store, "StoreHandler"},
        {UIUnitsNames::Calendar, "CalendarHandler"},
        {UIUnitsNames::Slots, "SlotsManager"},
        {UIUnitsNames::BookModule, "BookModulesHandler"},
        {UIUnitsNames::FirstStory, "FirstStoryHandler"},
        {UIUnitsNames::Waiting, "WaitingPopUpHandler"},
        {UIUnitsNames::Settings, "SettingsPopUp"},
        {UIUnitsNames::BookPreview, "PreviewBookHandler"},
        {UIUnitsNames::BookLoading, "BookLoadingScreenController"},
        {UIUnitsNames::GameLoading, "GameloadingScreenHandler"},
        {UIUnitsNames::Info, "InfoPopUpHandler"},
        {UIUnitsNames::TextBlock, "TextBox"},
        {UIUnitsNames::ButtonTemplate, "ButtonTemplateHandler"},
        {UIUnitsNames::Cover, "CoverBookHandler"},
        {UIUnitsNames::StorePack, "StorePacksHandler"},
        {UIUnitsNames::StoreVipPanel, "StoreVipPanelHandler"},
        {UIUnitsNames::PopUpPage, "Page"},
        {UIUnitsNames::EndChapterPage, "EndChapterHandler"},
        {UIUnitsNames::ShowCardPopUp, "ShowCardPopUp"},
        {UIUnitsNames::CardUnit, "CardUnit"},
        {UIUnitsNames::CollectionCardPage, "CollectionCardPage"},
        {UIUnitsNames::Offer, "OfferPopUpHandler"},
        {UIUnitsNames::OfferBanner, "OfferBannerHandler"},
        {UIUnitsNames::OfferNarrowBanner, "OfferBannerHandler"},
        {UIUnitsNames::StoreAdsPack, "StorePacksHandler"},
    };
    const std::set<UIUnitsNames> ownedHere = {UIUnitsNames::Waiting, UIUnitsNames::Info,
                                              UIUnitsNames::TextBlock, UIUnitsNames::ButtonTemplate};
    for (const auto& [kind, className] : kinds) {
        SCOPED_TRACE(ToString(kind));
        const engine::TypeInfo* type = engine::TypeRegistry::instance().find(className);
        // The store's plain pop-up page comes with the store's templates; until they exist
        // there is nothing of that kind to check.
        auto hasTemplate = [kind] {
            for (const UIPrefabPtr& p : Getter::AllPrefabs())
                if (Page* page = p->root().getComponent<Page>(); page && page->unitName == kind) return true;
            return false;
        };
        const bool elsewhere = !type || (kind == UIUnitsNames::PopUpPage && !hasTemplate());
        if (elsewhere) {
            EXPECT_FALSE(ownedHere.count(kind)) << className << " is not registered";
            continue;
        }
        const engine::Template* prefab = nullptr;
        try {
            prefab = &Getter::GetPrefab(kind);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        bool carries = false;
        for (size_t i = 0; i < prefab->root().componentCount(); ++i)
            carries |= engine::isComponentOfType(*prefab->root().component(i), className);
        EXPECT_TRUE(carries) << prefab->root().name() << " lacks " << className;
    }
    const engine::Template& box = Getter::GetPrefab(std::string(PrefabFactory::WrapperBoxName));
    EXPECT_NE(box.root().getComponent<engine::LayoutElement>(), nullptr);
}

// A resources folder made at run time, to see the lookups' order and matching.
class Lookups : public UnitTest {
  protected:
    fs::path root;
    std::optional<engine::Resources> res;
    void SetUp() override {
        root = fs::temp_directory_path() / ("units_lookups_" + std::to_string(::getpid()));
        fs::remove_all(root);
        write("templates/QuorelleLoveStoriesPrefabs/A_First.json",
              R"({"name": "FirstInfo", "components": [{"type": "Page", "fields": {"unitName": 13}}]})");
        write("templates/QuorelleLoveStoriesPrefabs/B_Second.json",
              R"({"name": "SecondInfo", "components": [{"type": "Page", "fields": {"unitName": 13}}]})");
        write("templates/Other/Outside.json", R"({"name": "Outside"})");
        fs::create_directories(root / "images/QuorelleLoveStoriesSprites");
        fs::copy_file(sourceResources().findByName("heart_icon0")->file,
                      root / "images/QuorelleLoveStoriesSprites/Heart_Icon.png");
        auto loaded = engine::Resources::load(root);
        ASSERT_TRUE(loaded) << loaded.error();
        res.emplace(std::move(*loaded));
        UIResourceFolders::resources = &*res;
    }
    void TearDown() override {
        Getter::Clear();
        UIResourceFolders::resources = nullptr;
        fs::remove_all(root);
    }
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
};

TEST_F(Lookups, FolderOrderWinsNamesMatchExactlyAndFoldersLoadOnce) {
    EXPECT_EQ(Getter::GetPrefab(UIUnitsNames::Info).root().name(), "FirstInfo");
    EXPECT_EQ(Getter::GetPrefab(std::string("SecondInfo")).root().name(), "SecondInfo");
    EXPECT_THROW(Getter::GetPrefab(std::string("Outside")), std::runtime_error)
        << "outside the template folder";
    EXPECT_EQ(Getter::AllPopUps().size(), 0u) << "plain pages are not units";
    EXPECT_NE(Getter::GetPrefab<Page>(), nullptr);
    EXPECT_EQ(Getter::GetPopUpMenuPrefab(UIUnitsNames::Info), nullptr);

    EXPECT_NE(Getter::GetSprite("Heart_Icon"), nullptr);
    EXPECT_EQ(Getter::GetSprite("heart_icon"), nullptr);
    EXPECT_NE(Getter::GetSpriteByPath("Heart_Icon"), nullptr);
    EXPECT_NE(GetResources::GetSprite("Heart_Icon"), nullptr);
    EXPECT_EQ(GetResources::GetPrefabGO("FirstInfo")->root().name(), "FirstInfo");

    const auto* first = &Getter::AllPrefabs();
    write("templates/QuorelleLoveStoriesPrefabs/0_Later.json", R"({"name": "Later"})");
    EXPECT_EQ(&Getter::AllPrefabs(), first);
    EXPECT_EQ(Getter::AllPrefabs().size(), 2u) << "the folder is read once";
}

// A folder of many templates is read on several threads: the templates still come in folder
// order, and one that cannot be read is left out with its name logged.
TEST_F(Lookups, ManyTemplatesKeepFolderOrderAndOneUnreadableIsLeftOut) {
    std::vector<std::string> expected = {"FirstInfo", "SecondInfo"};
    for (int i = 0; i < 40; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        if (i == 17) {
            write("templates/QuorelleLoveStoriesPrefabs/C_" + n + ".json", R"({"name": "Broken", )");
            continue;
        }
        write("templates/QuorelleLoveStoriesPrefabs/C_" + n + ".json", R"({"name": "Many)" + n + R"("})");
        expected.push_back("Many" + n);
    }
    auto loaded = engine::Resources::load(root);
    ASSERT_TRUE(loaded) << loaded.error();
    res.emplace(std::move(*loaded));
    Getter::Clear();
    engine::log::Capture log;
    std::vector<std::string> names;
    for (const UIPrefabPtr& p : Getter::AllPrefabs())
        names.push_back(p->root().name());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "C_17")) << "the unreadable one is named";
}

} // namespace
} // namespace units_test
