#pragma once
// The engine's log sink. Everything the engine and the game log goes through here; the
// console sink is the default, tests install a capture to assert on lines.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

using Sink = std::function<void(Level, std::string_view)>;

namespace detail {
// The least level the installed sink takes: the game logs a few lines for every object it
// reads, so a line no sink wants is dropped here, before any call.
extern std::atomic<int> leastTaken;
inline bool belowSink(Level level) {
    return static_cast<int>(level) < leastTaken.load(std::memory_order_relaxed);
}
void writeToSink(Level level, std::string_view text);
bool sinkTakes(Level level);
} // namespace detail

inline void write(Level level, std::string_view text) {
    if (!detail::belowSink(level)) detail::writeToSink(level, text);
}
inline void info(std::string_view text) { write(Level::Info, text); }
inline void warning(std::string_view text) { write(Level::Warning, text); }
inline void error(std::string_view text) { write(Level::Error, text); }

// Replaces the sink; returns the previous one. An empty sink restores the console. The sink
// is called only for lines of `least` and above: a sink that keeps only errors spares the
// game a call for each of its many info lines. The sink given back takes every level when it
// is set again.
Sink setSink(Sink sink, Level least = Level::Info);

// Whether the sink takes lines of `level`: a line built for the log alone need not be built.
inline bool wanted(Level level) { return !detail::belowSink(level) && detail::sinkTakes(level); }

// Records every line written while it lives (and still forwards nothing to the console).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    bool contains(std::string_view fragment) const;
    bool contains(Level level, std::string_view fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    Sink previous_;
};

} // namespace engine::log
