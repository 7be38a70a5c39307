#include "engine/base/Log.h"

#include <cstdio>
#include <memory>

namespace engine::log {
namespace {

std::mutex sinkMutex;
// Shared, so that a line holds the sink it writes to without copying it (a sink replaced
// meanwhile lives on until the line is written) and writes outside the lock.
std::shared_ptr<const Sink> currentSink;

void console(Level level, std::string_view text) {
    FILE* out = level == Level::Info ? stdout : stderr;
    const char* tag = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
    std::fprintf(out, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    std::fflush(out);
}

} // namespace

void write(Level level, std::string_view text) {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = currentSink;
    }
    if (sink)
        (*sink)(level, text);
    else
        console(level, text);
}

Sink setSink(Sink sink) {
    auto next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex);
    std::swap(currentSink, next);
    return next ? *next : Sink();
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
