// Routine states and frames are reused once a routine ends: what an ended routine left
// behind (a stop request, a wait condition, captures) must not reach the next one.
#include "CoreFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace coretest;

namespace {

Routine stopsItself(Host& host, std::vector<std::string>* trace) {
    trace->push_back("a1");
    host.stopAllRoutines(); // this one alone; ended at its next suspension
    co_await nextFrame();
    trace->push_back("a2"); // never reached
}

Routine waitsOnToken(std::shared_ptr<int> token, std::vector<std::string>* trace) {
    // Built apart from the await: g++ 12 destroys a lambda temporary of an await expression
    // twice, which would spoil the capture's reference count.
    std::function<bool()> ready = [token] { return *token > 0; };
    co_await waitUntil(std::move(ready));
    trace->push_back("b" + std::to_string(*token));
}

Routine countsFrames(int frames, std::vector<std::string>* trace) {
    for (int i = 0; i < frames; ++i)
        co_await nextFrame();
    trace->push_back("c" + std::to_string(frames));
}

} // namespace

TEST_F(CoreTest, RoutinesAfterEndedOnesStartClean) {
    Host& host = engine.createObject("H").addComponent<Host>();
    step();
    std::vector<std::string> trace;

    RoutineHandle first = host.startRoutine(stopsItself(host, &trace));
    EXPECT_FALSE(first.running());

    // Takes the stopped routine's place: its stop request is not inherited.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    RoutineHandle second = host.startRoutine(waitsOnToken(token, &trace));
    token.reset();
    step(3);
    EXPECT_TRUE(second.running());
    *watched.lock() = 7;
    step();
    EXPECT_FALSE(second.running());
    // The ended routine's wait condition and frame let go of what they captured.
    EXPECT_TRUE(watched.expired());

    // Many short routines in turn, each over the states and frames of the ones before.
    for (int frames : {1, 3, 2})
        (void)host.startRoutine(countsFrames(frames, &trace));
    step(3);
    (void)host.startRoutine(countsFrames(2, &trace));
    step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b7", "c1", "c2", "c3", "c2"}));
    EXPECT_EQ(host.routineCount(), 0u);
}
