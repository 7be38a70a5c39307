// The game's desktop entry point: parses the command line, runs the shell, and exits 0 on
// a clean run.
#include "app/AppShell.h"
#include "engine/base/Log.h"
#include "story/AutoRead.h"

#include <cstdio>
#include <iostream>

// Exit codes: 2 for options that do not parse, 1 when the shell fails to start, 0 after help,
// otherwise whatever the automatic reader or the shell returns.
int main(int argc, char** argv) {
    auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "%s\n%s", options.error().c_str(), app::usageText());
        return 2;
    }
    if (options.value().help) {
        std::fputs(app::usageText(), stdout);
        return 0;
    }
#ifdef STORIES_RESOURCES_DIR
    // The built-in folder is only a fallback; one given on the command line wins.
    if (options.value().resourcesDir.empty()) options.value().resourcesDir = STORIES_RESOURCES_DIR;
#endif
    // Reading without a screen returns before any AppShell is created.
    if (!options.value().autoReadBook.empty() && !options.value().autoReadOnScreen) {
        AutoReadOptions read;
        read.bookId = options.value().autoReadBook;
        read.contentFolder = options.value().bundlesDir;
#ifdef STORIES_BUNDLES_DIR
        if (read.contentFolder.empty()) read.contentFolder = STORIES_BUNDLES_DIR;
#endif
        return RunAutoRead(read, std::cout);
    }
    // The options are moved into the shell and must not be read afterwards.
    app::AppShell shell(std::move(options.value()));
    if (auto r = shell.start(); !r) {
        engine::log::error(r.error());
        return 1;
    }
    return shell.run();
}
