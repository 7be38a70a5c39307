// Save: a save of about 200 KB written to JSON text and committed to the stored settings
// in a file, as the save system does on every currency change; its parts apart; and the
// cloud payload (zlib, then Base64) of the same text, which is measured on its own.
#include "bench/support/LargeSave.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "bench/support/ThreadCpu.h"
#include "bench/support/ScratchDir.h"
#include "accounts/CloudSaveController.h"
#include "engine/base/Base64.h"
#include "engine/base/Zlib.h"
#include "engine/json/Json.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"

#include "tests/accounts/AccountsTestSupport.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

struct StoreOnDisk {
    benchdata::ScratchDir dir;
    engine::StoredSettings settings =
        std::move(engine::StoredSettings::open((dir.path() / "settings.db").string()).value());
};

void describe(benchmark::State& state, size_t saveBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saveBytes));
    state.counters["save_KB"] = static_cast<double>(saveBytes) / 1e3;
    benchdata::reportPeakMemory(state);
}

// The whole save as the game makes it: SaveLoadSystem::Save, without a cloud copy.
void SaveSystemSave(benchmark::State& state) {
    benchdata::QuietLog quiet; // a log line per save
    StoreOnDisk store;
    SaveLoadSystem system(store.settings, SaveSystemLinks{});
    system.Data = benchdata::largeSave();
    system.Initialized = true;
    const size_t bytes = engine::json::write(system.Data).size();
    benchdata::resetPeakMemory();
    int hearts = 0;
    for (auto _ : state) {
        system.Hearts = ++hearts; // every save follows a change of balance
        system.Save(false);
    }
    if (store.settings.hasUnsavedChanges()) state.SkipWithError("the save did not reach the file");
    describe(state, bytes);
}

void SaveJsonText(benchmark::State& state) {
    SaveLoadData data = benchdata::largeSave();
    size_t bytes = 0;
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        std::string text = engine::json::write(data);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    describe(state, bytes);
}

void SaveCommit(benchmark::State& state) {
    StoreOnDisk store;
    SaveLoadData data = benchdata::largeSave();
    std::string text = engine::json::write(data);
    benchdata::resetPeakMemory();
    int hearts = 0;
    for (auto _ : state) {
        text[text.size() / 2] = static_cast<char>('0' + ++hearts % 10); // a new value each time
        store.settings.setString(SaveLoadSystem::PrefsName, text);
        if (!store.settings.save()) {
            state.SkipWithError("stored settings save failed");
            break;
        }
    }
    describe(state, text.size());
}

void SaveCloudPayload(benchmark::State& state) {
    const std::string text = engine::json::write(benchdata::largeSave());
    size_t payload = 0;
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        std::string encoded = engine::base64::encode(engine::zlib::compress(text));
        payload = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["payload_KB"] = static_cast<double>(payload) / 1e3;
    describe(state, text.size());
}

// The cloud work the frames after a save pay on the game's thread: the cloud-save controller
// signed in against the backend stand-in, given the large save; its frames are stepped a
// display frame apart (1/60 s of real time) until the upload has left. The time is the game
// thread's CPU time over those frames, less that of as many frames with no save.
void FrameAfterSave(benchmark::State& state) {
    benchdata::QuietLog quiet;
    accounts_test::CloudWorld world;
    auto& cloud = world.engine().createObject("CloudSave").addComponent<CloudSaveController>();
    cloud.api = world.manager;
    cloud.Initialize([](const std::string&) {});
    world.settle();
    world.settle();
    if (!cloud.Authenticated()) {
        state.SkipWithError("the cloud save did not sign in");
        return;
    }
    std::string text = engine::json::write(benchdata::largeSave());
    auto frameCpu = [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const double begin = benchdata::threadCpuSeconds();
        world.clock().step(1);
        return benchdata::threadCpuSeconds() - begin;
    };
    benchdata::resetPeakMemory();
    double frames = 0;
    int saves = 0;
    for (auto _ : state) {
        text[text.size() / 2] = static_cast<char>('0' + ++saves % 10);
        cloud.SaveToCloud(text, engine::TimeSpan());
        const size_t before = world.http.pendingCount();
        double cloudCpu = 0;
        int n = 0;
        while (world.http.pendingCount() == before && cloud.saveStatus() == CloudSaveStatus::inProccesing && n < 600) {
            cloudCpu += frameCpu();
            ++n;
        }
        double idle = 0;
        world.settle();
        for (int i = 0; i < n; ++i)
            idle += frameCpu();
        frames += n;
        state.SetIterationTime(std::max(0.0, cloudCpu - idle));
    }
    state.counters["frames_to_leave"] = state.iterations() ? frames / static_cast<double>(state.iterations()) : 0;
    describe(state, text.size());
}

} // namespace

BENCHMARK(FrameAfterSave)->Name("save/frame_after_save")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(SaveSystemSave)->Name("save/write_and_commit")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveJsonText)->Name("save/json_text")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveCommit)->Name("save/commit")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveCloudPayload)->Name("save/cloud_payload")->Unit(benchmark::kMillisecond);
