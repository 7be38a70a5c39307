#pragma once
// The game's logger: one line per call to the engine log, with an emoji prefix by level,
// a channel filter for plain lines, and a switch that lets logging run on devices as well
// as on the editor platforms. Channels: 0 general, 1 and 2 the social module. The logging
// is process-wide; the logger can also sit on a scene object, with per-platform flags and
// tags that nothing reads yet.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/AppPlatform.h"
#include "foundation/CompositeFormat.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class OwnDebug : public engine::Component {
  public:
    struct Color {
        std::string value;
        explicit Color(std::string v) : value(std::move(v)) {}
    };

    static inline bool logAll = true;
    static inline std::vector<RuntimePlatform> runtimePlatforms = {RuntimePlatform::WindowsEditor,
                                                                   RuntimePlatform::OSXEditor};
    static inline std::vector<int> ids = {0, 1, 2};
    static inline const Color red{"red"}, green{"green"}, blue{"blue"}, yellow{"yellow"};

    static constexpr std::string_view InfoPrefix = "\U0001F4AC ";      // 💬
    static constexpr std::string_view WarningPrefix = "\u26A0\uFE0F "; // ⚠️
    static constexpr std::string_view ErrorPrefix = "\u2757\uFE0F ";   // ❗️

    static void Log(std::string_view message, int channel = 0);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogFormat(std::string_view format, const FormatArgs& args);
    static void LogWarningFormat(std::string_view format, const FormatArgs& args);
    static void LogErrorFormat(std::string_view format, const FormatArgs& args);
    static void LogColor(std::string_view message, const Color& color);

    // Whether anything is written on this platform.
    static bool GateOpen();

    // Set on the scene object.
    bool iOS = false;
    bool Android = false;
    bool WindowsEditor = false;
    bool OSXEditor = false;
    std::map<std::string, bool> tags;

    // Adds the tag, switched off; a tag already there keeps its flag.
    void AddTag(const std::string& key) { tags.emplace(key, false); }

    template <class V> void fields(V& v) {
        v("iOS", iOS);
        v("Android", Android);
        v("WindowsEditor", WindowsEditor);
        v("OSXEditor", OSXEditor);
    }
};
ENGINE_REGISTER_COMPONENT(OwnDebug, engine::Component, "OwnDebug");
