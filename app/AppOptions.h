#pragma once
// The command line of the game: window or headless, how many frames, a fixed time step,
// what to write after the last frame, scripted taps and developer calls, and the persistent
// data folder.
#include "engine/base/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptedTap {
    std::string path; // "/"-path of an object from a root ("Demo/Panel/Button")
    long frame = 0;
};

// A developer action: a method registered on a component of the object at that path
// ("SocialCanvas/SocialWindows:OpenGroup"), run before the frame's updates.
struct ScriptedCall {
    std::string path;
    std::string method;
    long frame = 0;
};

struct AppOptions {
    bool headless = false;
    std::optional<long> frames;    // stop after this many frames
    std::optional<double> fixedDt; // manual clock with this step
    std::string screenshot;        // PNG of the last frame
    std::string dumpTree;          // JSON of the tree after the last frame
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedCall> calls;
    std::string dataDir;
    std::string resourcesDir; // the packed resources (default: beside the binary)
    bool help = false;
    bool demo = false;                  // the demo scene instead of the game
    std::string scene;                  // a developer scene of the game instead of its start
    bool acceptTerms = false;           // start as a player who has given both consents
    std::string settingsFile;           // the game's settings (default: resources/settings.json)
    std::vector<std::string> overrides; // "key=value" over the settings file
    std::string packagedDir;            // packaged bundle copies (default: the build's)
    std::string autoReadBook;           // read this book automatically and exit
    bool autoReadOnScreen = false;      // ...through the game's own reading screen
    std::string bundlesDir;             // the bundle server's folder (default: the build's)
};

engine::Result<AppOptions> parseOptions(const std::vector<std::string>& args);
const char* usageText();

} // namespace app
