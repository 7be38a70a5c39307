#include "engine/base/Log.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace engine::log {

std::atomic<int> detail::leastTaken{static_cast<int>(Level::Info)};

namespace {

struct Installed {
    Sink sink;
    Level least;
};

std::mutex sinkMutex;
// Shared, so that a line holds the sink it writes to without copying it (a sink replaced
// meanwhile lives on until the line is written) and writes outside the lock. Null: the console.
std::shared_ptr<const Installed> currentSink;
// Moves with every change of the sink, under sinkMutex.
std::atomic<std::uint64_t> sinkGeneration{1};

// The sink a thread wrote its last line to, kept until the sink changes: the game writes a
// few lines for every object it reads, and taking the sink under the lock for each cost more
// than the line. While it writes, a line of the sink's own goes through a copy taken for it,
// so that taking a new sink never destroys the one still writing.
struct ThreadSink {
    std::shared_ptr<const Installed> sink;
    std::uint64_t generation = 0;
    bool writing = false;
};

thread_local ThreadSink mine;

// The sink this thread writes to, taken again after a change.
const std::shared_ptr<const Installed>& threadSink() {
    if (mine.generation != sinkGeneration.load(std::memory_order_acquire)) {
        std::lock_guard lock(sinkMutex);
        mine.sink = currentSink;
        mine.generation = sinkGeneration.load(std::memory_order_relaxed);
    }
    return mine.sink;
}

bool takes(const std::shared_ptr<const Installed>& sink, Level level) {
    return !sink || level >= sink->least;
}

void console(Level level, std::string_view text) {
    FILE* out = level == Level::Info ? stdout : stderr;
    const char* tag = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
    std::fprintf(out, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    std::fflush(out);
}

void deliver(const std::shared_ptr<const Installed>& sink, Level level, std::string_view text) {
    if (!takes(sink, level)) return;
    if (sink)
        sink->sink(level, text);
    else
        console(level, text);
}

} // namespace

bool detail::sinkTakes(Level level) {
    if (mine.writing) {
        std::lock_guard lock(sinkMutex);
        return takes(currentSink, level);
    }
    return takes(threadSink(), level);
}

void detail::writeToSink(Level level, std::string_view text) {
    if (mine.writing) {
        std::shared_ptr<const Installed> sink;
        {
            std::lock_guard lock(sinkMutex);
            sink = currentSink;
        }
        deliver(sink, level, text);
        return;
    }
    if (!takes(threadSink(), level)) return;
    struct Writing {
        bool& on;
        explicit Writing(bool& flag) : on(flag) { on = true; }
        ~Writing() { on = false; }
    } writing(mine.writing);
    deliver(mine.sink, level, text);
}

Sink setSink(Sink sink, Level least) {
    auto next = sink ? std::make_shared<const Installed>(Installed{std::move(sink), least}) : nullptr;
    std::lock_guard lock(sinkMutex);
    std::swap(currentSink, next);
    detail::leastTaken.store(static_cast<int>(currentSink ? currentSink->least : Level::Info),
                             std::memory_order_relaxed);
    sinkGeneration.fetch_add(1, std::memory_order_release);
    return next ? next->sink : Sink();
}

Capture::Capture() {
    previous_ = setSink([this](Level level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

Capture::~Capture() { setSink(std::move(previous_)); }

std::vector<Line> Capture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Capture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Capture::contains(Level level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Capture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine::log
