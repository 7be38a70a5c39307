/*
 * Builds one line from a prefix and a message and passes it to the engine log if GateOpen allows
 * it. Only Log also checks a channel; warnings, errors, formatted and coloured lines depend on the
 * gate alone.
 */
#include "foundation/OwnDebug.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace {

// A format that does not fill is written as it stands rather than lost.
std::string formatted(std::string_view format, const FormatArgs& args) {
    auto text = FormatComposite(format, args, CultureInfo::Invariant());
    return text ? std::move(text.value()) : std::string(format);
}

std::string join(std::string_view prefix, std::string_view message) {
    std::string line(prefix);
    line += message;
    return line;
}

} // namespace

// The platform list matters only while logAll is off.
bool OwnDebug::GateOpen() {
    if (logAll) return true;
    return std::find(runtimePlatforms.begin(), runtimePlatforms.end(), AppPlatform::Current()) !=
           runtimePlatforms.end();
}

void OwnDebug::Log(std::string_view message, int channel) {
    if (!GateOpen() || std::find(ids.begin(), ids.end(), channel) == ids.end()) return;
    engine::log::info(join(InfoPrefix, message));
}

void OwnDebug::LogWarning(std::string_view message) {
    if (GateOpen()) engine::log::warning(join(WarningPrefix, message));
}

void OwnDebug::LogError(std::string_view message) {
    if (GateOpen()) engine::log::error(join(ErrorPrefix, message));
}

void OwnDebug::LogFormat(std::string_view format, const FormatArgs& args) {
    // The prefix is joined before filling, so a format that fails to fill still carries it.
    if (GateOpen()) engine::log::info(formatted(join(InfoPrefix, format), args));
}

void OwnDebug::LogWarningFormat(std::string_view format, const FormatArgs& args) {
    if (GateOpen()) engine::log::warning(formatted(join(WarningPrefix, format), args));
}

void OwnDebug::LogErrorFormat(std::string_view format, const FormatArgs& args) {
    if (GateOpen()) engine::log::error(formatted(join(ErrorPrefix, format), args));
}

void OwnDebug::LogColor(std::string_view message, const Color& color) {
    if (!GateOpen()) return;
    // The message goes in as an argument, not as part of the format, so braces in it are not read
    // as placeholders. Red gives "<color=red>{0}</color>".
    std::string format = "<color=" + color.value + ">{0}</color>";
    engine::log::info(formatted(format, {FormatArg(join(InfoPrefix, message))}));
}
