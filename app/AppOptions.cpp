/*
 * Turns the words of the command line into one AppOptions value, reading them left to right in a
 * single pass. Each option either sets a flag or takes the word after it as its value, and the
 * first word that doesn't fit ends the parse with an error, so a caller gets a complete set of
 * options or a message. Giving a single-valued option again replaces its value, while taps, calls
 * and setting overrides pile up in the order given. Files, folders, setting keys and object paths
 * are not looked up here.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// Accepts a string only if all of it is a decimal number from 0 up: "12" passes, while "12x", "-1"
// and "" fail. errno is cleared first because strtol sets it on overflow but never resets it, so
// an older error would reject a good number. On failure out keeps its old value.
bool toLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < 0) return false;
    out = v;
    return true;
}

// The end check refuses trailing text such as "0.1s". The finite check is needed for NaN, which
// would slip through both comparisons, since each is false for it. The accepted range is above 0
// and up to 10 seconds.
bool toSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(v) || v <= 0 || v > 10) return false;
    out = v;
    return true;
}

} // namespace

const char* usageText() {
    return "usage: game [--headless] [--frames N] [--fixed-dt S] [--screenshot FILE] [--dump-tree FILE]\n"
           "            [--tap PATH@FRAME]... [--call PATH:METHOD@FRAME]... [--data-dir DIR] [--resources DIR]\n"
           "            [--settings FILE] [--set KEY=VALUE]... [--backend URL] [--packaged DIR] [--demo] [--accept-terms]\n"
           "            [--scene carousel|dates]\n"
           "            [--auto-read BOOK_ID [--on-screen | --bundles DIR]]\n"
           "--auto-read reads every chapter of a book through a reading screen that draws nothing;\n"
           "with --on-screen through the game's own reading screen by taps, in a data folder of its own.\n"
           "Settings keys: backendUrl, connectionProbeUrl, cloudSaveUrl, applicationIdentifier,\n"
           "applicationVersion, proEditionIdentifier, separateEditionPrefix, systemLanguage, platform,\n"
           "termsOfUseUrl, privacyPolicyUrl, storePageUrl, communityInviteUrl.\n";
}

engine::Result<AppOptions> parseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i past it, so the loop doesn't read the value as an
        // option. The word is taken as it stands, even if it begins with dashes. At the end of the
        // list it returns false and leaves out alone.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error
            // instead of the help flag.
            o.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !toLong(v, n)) return engine::fail("--frames needs a whole number");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            double s = 0;
            if (!value(v) || !toSeconds(v, s)) return engine::fail("--fixed-dt needs seconds above 0");
            o.fixedDt = s;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return engine::fail("--screenshot needs a file");
        } else if (a == "--dump-tree") {
            if (!value(o.dumpTree)) return engine::fail("--dump-tree needs a file");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return engine::fail("--data-dir needs a folder");
        } else if (a == "--accept-terms") {
            o.acceptTerms = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--scene") {
            // An empty name is refused because an empty scene field means that the usual start-up
            // scene is loaded.
            if (!value(o.scene) || o.scene.empty()) return engine::fail("--scene needs a scene name");
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return engine::fail("--settings needs a file");
        } else if (a == "--set") {
            std::string kv;
            // Only the presence of "=" is checked here; loadGameSettings splits the pair and
            // reports a key or value that the settings refuse.
            if (!value(kv) || kv.find('=') == std::string::npos) return engine::fail("--set needs KEY=VALUE");
            o.overrides.push_back(kv);
        } else if (a == "--backend") {
            std::string url;
            if (!value(url)) return engine::fail("--backend needs an address");
            // Shares the list with --set, so the two are applied in the order they were typed.
            o.overrides.push_back("backendUrl=" + url);
        } else if (a == "--auto-read") {
            if (!value(o.autoReadBook)) return engine::fail("--auto-read needs a book id");
        } else if (a == "--on-screen") {
            o.autoReadOnScreen = true;
        } else if (a == "--bundles") {
            if (!value(o.bundlesDir)) return engine::fail("--bundles needs a folder");
        } else if (a == "--packaged") {
            if (!value(o.packagedDir)) return engine::fail("--packaged needs a folder");
        } else if (a == "--resources") {
            if (!value(o.resourcesDir)) return engine::fail("--resources needs a folder");
        } else if (a == "--tap") {
            size_t at;
            long frame = 0;
            // The last "@" splits the value, so a path may itself contain one: "A/B@12" gives the
            // path "A/B" and frame 12. The order of the tests matters, as at is set by the second
            // and used by those after it.
            if (!value(v) || (at = v.rfind('@')) == std::string::npos || at == 0 ||
                !toLong(v.substr(at + 1), frame))
                return engine::fail("--tap needs PATH@FRAME");
            o.taps.push_back({v.substr(0, at), frame});
        } else if (a == "--call") {
            size_t at, colon;
            long frame = 0;
            // The colon is searched backwards from the "@", so the last one before it separates
            // path and method. In "A:Open@5" colon is 1 and at is 6, which gives the path "A",
            // four characters of method, "Open", and frame 5. An empty path or method is refused.
            if (!value(v) || (at = v.rfind('@')) == std::string::npos || (colon = v.rfind(':', at)) == std::string::npos ||
                colon == 0 || colon + 1 == at || !toLong(v.substr(at + 1), frame))
                return engine::fail("--call needs PATH:METHOD@FRAME");
            o.calls.push_back({v.substr(0, colon), v.substr(colon + 1, at - colon - 1), frame});
        } else {
            return engine::fail("unknown option " + a);
        }
    }
    return o;
}

} // namespace app
