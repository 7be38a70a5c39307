// Manager singletons on the engine core (found, made from a resource, created, duplicates,
// quitting) and the object pool.
#include "engine/base/Log.h"
#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// inits counts the Init calls, so a test can tell one initialisation from two. level is exposed
// through fields(), which lets a template set it and lets a test recognise a particular instance.
struct Manager : MonoSingleton<Manager> {
    int inits = 0;
    int level = 0;
    void Init() override { ++inits; }
    template <class V> void fields(V& v) { v("level", level); }
};
// The registered string is what the JSON in these tests names as "type", so the template and the
// later scene depend on this exact spelling.
ENGINE_REGISTER_COMPONENT(Manager, engine::Component, "Manager");

struct Plain : Singleton<Plain> {};

// The value field shows whether a pooled copy takes over the field values of its prefab.
struct PoolItem : engine::Component {
    int value = 0;
    template <class V> void fields(V& v) { v("value", value); }
};
ENGINE_REGISTER_COMPONENT(PoolItem, engine::Component, "PoolItem");

// A resources folder made at run time.
class ResourceFolder {
  public:
    // The random number keeps test runs that overlap from sharing a folder. Only the path is
    // chosen here; the folder appears with the first write().
    ResourceFolder() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("foundation-singleton-" + std::to_string(seed()));
    }
    ~ResourceFolder() {
        std::error_code error;
        // The overload with an error code reports file system failures through it instead of
        // throwing, which matters in a destructor. A folder that was never written is not an error
        // either.
        std::filesystem::remove_all(root_, error);
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before load() reads it.
        std::ofstream(root_ / path) << text;
    }
    engine::Resources load() { return std::move(engine::Resources::load(root_).value()); }

  private:
    std::filesystem::path root_;
};

class SingletonTest : public ::testing::Test {
  protected:
    SingletonTest() : engine(&clock) {
        // Both singletons and the resource pointer are static, so each test clears them to avoid
        // meeting an instance or a resource set from the test before.
        Manager::ResetForTests();
        Plain::ResetForTests();
        SingletonResources::Use(nullptr);
    }
    // Resources handed over by a test are a local of its body and no longer exist at this point,
    // so the pointer must not stay behind for the next test.
    ~SingletonTest() override { SingletonResources::Use(nullptr); }

    engine::ManualClock clock;
    engine::Engine engine;
};

} // namespace

TEST_F(SingletonTest, CreatedWhenNoneExistsAndInitialisedOnce) {
    engine::log::Capture capture;
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    // The object name holds the qualified type name, so it would change if Manager moved out of
    // the unnamed namespace. The log messages use the short name.
    EXPECT_EQ(first->object().name(), "Temp Instance of (anonymous namespace)::Manager");
    EXPECT_TRUE(capture.contains("No instance of Manager"));
    EXPECT_TRUE(capture.contains("Manager a temporary one is created."));
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(first->object().keepAcrossLoads());
    EXPECT_TRUE(Manager::IsExist());
}

TEST_F(SingletonTest, FoundInTheSceneWithoutASecondInit) {
    engine::Object& host = engine.createObject("Managers");
    Manager& placed = host.addComponent<Manager>();
    // addComponent alone already runs Init, before anyone asks for the instance. The capture
    // starts after it, so it sees only what the lookup logs.
    EXPECT_EQ(placed.inits, 1) << "its own creation step initialises it";
    engine::log::Capture capture;
    EXPECT_EQ(Manager::Instance(), &placed);
    EXPECT_FALSE(capture.contains("No instance of"));
    EXPECT_EQ(placed.inits, 1);
}

TEST_F(SingletonTest, MadeFromTheTemplateAtTheResourceRoot) {
    ResourceFolder folder;
    folder.write("templates/Manager.json",
                 R"({"name":"ManagerTemplate","components":[{"type":"Manager","fields":{"level":3}}]})");
    // A second template in a subfolder makes sure the one at the root is picked even when others
    // are present.
    folder.write("templates/UI/Other.json", R"({"name":"Other"})");
    engine::Resources resources = folder.load();
    // Only the address is passed on, so resources has to stay alive for as long as Instance() may
    // load from it.
    SingletonResources::Use(&resources);

    engine::log::Capture capture;
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    // The object is named after the type, not "ManagerTemplate" as in the file, while the field
    // values do come from the file.
    EXPECT_EQ(made->object().name(), "Manager");
    EXPECT_EQ(made->level, 3) << "the template's field values";
    EXPECT_TRUE(capture.contains("Manager loaded from resources."));
    EXPECT_EQ(made->inits, 1);
    EXPECT_TRUE(made->object().keepAcrossLoads());
    EXPECT_EQ(engine.roots().size(), 1u) << "no temporary one beside it";
}

TEST_F(SingletonTest, ADuplicateInALaterSceneDestroysItself) {
    Manager* first = Manager::Instance();
    // The 7 marks this instance: the Manager in the later scene sets no level and would show the
    // default 0, so the check at the end tells the two apart.
    first->level = 7;
    engine.registerScene(
        "Later",
        nlohmann::json::parse(R"({"roots":[{"name":"LaterManagers","components":[{"type":"Manager"}]}]})"));
    engine.loadScene("Later");
    clock.step(1);
    EXPECT_EQ(engine.findObject("LaterManagers"), nullptr) << "the duplicate's object is gone";
    ASSERT_EQ(Manager::Instance(), first) << "the first survived the load and keeps working";
    EXPECT_EQ(first->level, 7);
    EXPECT_EQ(first->inits, 1);
}

TEST_F(SingletonTest, NoneWhileQuittingEvenWithALiveComponent) {
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    Plain* plain = Plain::GetInstance();
    ASSERT_NE(plain, nullptr);
    // Both instances are fetched before the quit, so the nulls afterwards cannot simply mean that
    // nothing had been created. The frame in between lets the request take effect.
    engine.requestQuit();
    clock.step(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Plain::GetInstance(), nullptr);
}

TEST_F(SingletonTest, PlainSingletonFindsCreatesAndRefusesDuplicates) {
    Plain* made = Plain::GetInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "Plain");
    EXPECT_TRUE(made->object().keepAcrossLoads());
    EXPECT_EQ(Plain::GetInstance(), made);

    engine::Object& later = engine.createObject("Later");
    later.addComponent<Plain>();
    // The Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the plain reference later may no longer be used. The whole object goes, not just the
    // duplicate component.
    engine::Ref<engine::Object> laterRef(&later);
    clock.step(1);
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(Plain::GetInstance(), made);
}

TEST_F(SingletonTest, PoolReusesPushedItems) {
    engine::Object& parent = engine.createObject("Parent");
    engine::Object& prefabObject = engine.createObject("Item");
    PoolItem& prefab = prefabObject.addComponent<PoolItem>();
    prefab.value = 7;
    Pool<PoolItem> pool(prefab, &parent);

    PoolItem* a = pool.Pull();
    PoolItem* b = pool.Pull();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "an empty pool makes a new copy each time";
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(a->object().parent(), &parent);

    // Push switches the object off and keeps it for the next Pull, which returns it still
    // inactive, so the caller has to activate it. One push serves one pull: the second Pull finds
    // the pool empty and makes another copy.
    pool.Push(*a);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_EQ(pool.Pull(), a);
    EXPECT_FALSE(a->object().activeSelf()) << "pulling does not switch it on";
    EXPECT_NE(pool.Pull(), a);
}
