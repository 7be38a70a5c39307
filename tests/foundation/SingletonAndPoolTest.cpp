// Manager singletons on the engine core (found, made from a resource, created, duplicates,
// quitting) and the object pool.
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Pool.h"

#include <gtest/gtest.h>

namespace {

struct Manager : MonoSingleton<Manager> {
    int inits = 0;
    void Init() override { ++inits; }
};

struct PoolItem : engine::Component {
    int value = 0;
    template <class V> void fields(V& v) { v("value", value); }
};
ENGINE_REGISTER_COMPONENT(PoolItem, engine::Component, "PoolItem");

class SingletonTest : public ::testing::Test {
  protected:
    SingletonTest() : engine(&clock) {
        Manager::ResetForTests();
        SingletonResources::instantiate = nullptr;
    }
    ~SingletonTest() override { SingletonResources::instantiate = nullptr; }

    engine::ManualClock clock;
    engine::Engine engine;
};

} // namespace

TEST_F(SingletonTest, CreatedWhenNoneExistsAndInitialisedOnce) {
    engine::log::Capture capture;
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "Temp Instance of (anonymous namespace)::Manager");
    EXPECT_TRUE(capture.contains("No instance of (anonymous namespace)::Manager"));
    EXPECT_TRUE(capture.contains("a temporary one is created."));
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(first->object().keepAcrossLoads());
    EXPECT_TRUE(Manager::IsExist());
}

TEST_F(SingletonTest, FoundInTheScene) {
    engine::Object& host = engine.createObject("Managers");
    Manager& placed = host.addComponent<Manager>();
    EXPECT_EQ(placed.inits, 1) << "its own creation step initialises it";
    Manager::ResetForTests(); // registration lost: the scene is searched
    EXPECT_EQ(Manager::Instance(), &placed);
    EXPECT_EQ(placed.inits, 1);
}

TEST_F(SingletonTest, MadeFromAResourceTemplate) {
    std::string asked;
    SingletonResources::instantiate = [&](const std::string& path) {
        asked = path;
        engine::Object& object = engine.createObject("ManagerTemplate(Clone)");
        object.addComponent<Manager>();
        return &object;
    };
    engine::log::Capture capture;
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(asked, "(anonymous namespace)::Manager");
    EXPECT_EQ(made->object().name(), "(anonymous namespace)::Manager");
    EXPECT_TRUE(capture.contains("loaded from resources."));
    EXPECT_EQ(made->inits, 1);
}

TEST_F(SingletonTest, ALaterDuplicateDestroysItself) {
    Manager* first = Manager::Instance();
    engine::Object& later = engine.createObject("LaterScene");
    Manager& duplicate = later.addComponent<Manager>();
    engine::Ref<engine::Object> laterRef(&later);
    EXPECT_EQ(duplicate.inits, 0);
    clock.step(1);
    EXPECT_FALSE(laterRef) << "the duplicate's object is gone";
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(first->inits, 1);
}

TEST_F(SingletonTest, NoneWhileQuitting) {
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    engine.requestQuit();
    clock.step(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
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

    pool.Push(*a);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_EQ(pool.Pull(), a);
    EXPECT_FALSE(a->object().activeSelf()) << "pulling does not switch it on";
    EXPECT_NE(pool.Pull(), a);
}
