#pragma once
// Sends the log to a sink that drops every line while it lives, as a sink of errors alone
// would: the console's cost (and noise) stays out of the measurement.
#include "engine/base/Log.h"

namespace benchdata {

class QuietLog {
  public:
    QuietLog() : previous_(engine::log::setSink([](engine::log::Level, std::string_view) {}, engine::log::Level::Error)) {}
    ~QuietLog() { engine::log::setSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    engine::log::Sink previous_;
};

} // namespace benchdata
