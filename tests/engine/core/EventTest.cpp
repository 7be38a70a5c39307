// Multicast events: snapshot semantics, duplicates, owners, containment.
#include "CoreFixture.h"

#include "engine/core/Event.h"

using namespace engine;
using namespace coretest;

// One handler added twice makes two registrations with separate tokens, so raising with 1 records
// {1, 1}; once the first token is removed, raising with 2 records a single further entry.
TEST(EventTest, DuplicatesRunEachTimeAndTokensRemoveOneCopy) {
    Event<int> e;
    std::vector<int> seen;
    auto handler = [&](int v) { seen.push_back(v); };
    ListenerId first = e.add(handler);
    e.add(handler);
    e.invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_TRUE(e.remove(first));
    // A used token matches nothing any more: the second remove reports false and leaves the other
    // copy in place.
    EXPECT_FALSE(e.remove(first));
    e.invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
    e.removeAll();
    EXPECT_FALSE(e.hasListeners());
}

TEST(EventTest, RaisesOverASnapshot) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared ahead of the first listener, which captures it by reference; the real token is
    // assigned before the first raise, so the removal inside that listener finds its target.
    ListenerId second = 0;
    e.add([&] {
        seen.push_back("first");
        e.add([&] { seen.push_back("added during the raise"); });
        e.remove(second);
    });
    second = e.add([&] { seen.push_back("removed during the raise"); });
    e.invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "removed during the raise"}));
    seen.clear();
    // "first" adds one more copy in this raise too, but that copy waits for the next one, so a
    // single "added" entry appears.
    e.invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added during the raise"}));
}

TEST(EventTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Event<const std::string&> e;
    std::vector<std::string> seen;
    e.add([&](const std::string& s) { seen.push_back("before " + s); });
    e.add([](const std::string&) { throw std::runtime_error("listener failed"); });
    e.add([&](const std::string& s) { seen.push_back("after " + s); });
    log::Capture capture;
    e("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"before x", "after x"}));
    EXPECT_TRUE(capture.contains(log::Level::Error, "listener failed"));
}

TEST_F(CoreTest, ListenersOfADestroyedOwnerAreDropped) {
    Event<int> e;
    Object& window = engine.createObject("Window");
    Host& owner = window.addComponent<Host>();
    Host& other = engine.createObject("Other").addComponent<Host>();
    int owned = 0, free = 0, otherCount = 0;
    e.add(owner, [&](int) { ++owned; });
    e.add(other, [&](int) { ++otherCount; });
    e.add([&](int) { ++free; });
    destroy(window);
    e.invoke(1); // pending destroy: the owner is still there until the destroy step
    step();
    e.invoke(2);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 2);
    // The destroyed owner's listener no longer counts; the one owned by other and the ownerless
    // one remain.
    EXPECT_EQ(e.listenerCount(), 2u);
    e.removeOwner(other);
    e.invoke(3);
    EXPECT_EQ(otherCount, 2);
    EXPECT_EQ(free, 3);
    e.removeAll();
    EXPECT_FALSE(e.hasListeners());
}
