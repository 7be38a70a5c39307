/*
 * Sends each line to the engine log with OwnDebug's prefix, then appends it to the text element
 * with a short level mark. It calls the engine log directly, so OwnDebug's gate and channel filter
 * do not apply here.
 */
#include "foundation/OwnLog.h"

#include "engine/base/Log.h"
#include "foundation/OwnDebug.h"

#include <string>

void OwnLog::awake() {
    if (!Instance) Instance = this;
}

OwnLog::~OwnLog() {
    // Only the registered instance clears the raw pointer; destroying a later one must not
    // unregister the first.
    if (Instance == this) Instance = nullptr;
}

void OwnLog::append(std::string_view head, std::string_view message) {
    // Without a text element the line has reached the console only.
    engine::TextElement* text = log.get();
    if (!text) return;
    std::string shown = text->text();
    shown += "\n\n";
    shown += head;
    shown += message;
    text->setText(std::move(shown));
}

void OwnLog::Log(std::string_view message) {
    engine::log::info(std::string(OwnDebug::InfoPrefix) + std::string(message));
    append("M: ", message);
}

void OwnLog::LogWarning(std::string_view message) {
    engine::log::warning(std::string(OwnDebug::WarningPrefix) + std::string(message));
    append("<color=\"yellow\">W</color>: ", message);
}

void OwnLog::LogError(std::string_view message) {
    engine::log::error(std::string(OwnDebug::ErrorPrefix) + std::string(message));
    append("<color=\"red\">E</color>: ", message);
}

void OwnLog::LogFormat(std::string_view format, const FormatArgs& args) {
    // A format that does not fill is written as it stands, as the logger does.
    auto filled = FormatComposite(format, args, CultureInfo::Invariant());
    const std::string text = filled ? filled.value() : std::string(format);
    engine::log::info(std::string(OwnDebug::InfoPrefix) + text);
    append("M: ", text);
}
