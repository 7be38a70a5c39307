// The backend stand-in as a program: serves a content folder and the game's REST calls
// on loopback until it is interrupted.
#include "tools/backend/BackendServer.h"
#include "tools/backend/ChatServer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The one thing the handler touches: sig_atomic_t can be written whole from a signal handler, and
// volatile makes the waiting loop read it again on each pass.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

void usage() {
    std::puts("usage: backend --content DIR [--port N] [--host ADDR] [--time TEXT] [--saves FILE]\n"
              "               [--port-file FILE] [--quiet]\n"
              "               [--social-sign-in succeed|fail|never] [--social-member yes|no] [--country CODE]\n"
              "               [--chat-content DIR [--chat-port N] [--chat-work DIR] [--chat-state FILE]\n"
              "                [--chat-moderation release|rework]]\n"
              "Serves DIR, \"TimeApi/\" and the cloud-save calls; --port 0 picks a free port,\n"
              "which is printed (and written to --port-file). With --chat-content it also serves\n"
              "the chat content and the chat API (POST \"/api\") on --chat-port (3013); its moderators\n"
              "release, or return with remarks, every chapter sent to them when told.\n"
              "The social network's stand-in signs in as told (succeed) and answers the group\n"
              "membership question as told (yes). \"/json\" answers the player's place in\n"
              "the --country given (GB).");
}

} // namespace

// Reads the options, starts the backend and then, when a chat folder is given, the chat server,
// and waits for a signal. Exit code 2 means bad usage, 1 a server that did not start, and 0 the
// help text or an ordinary stop.
int main(int argc, char** argv) {
    backend::Options options;
    options.verbose = true;
    std::string portFile;
    backend::ChatOptions chat;
    // Set before the options are read, so that --chat-port replaces it.
    chat.port = 3013;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the word after the option and moves i on to it, so the loop does not read the
        // value as an option. In "--port 8080 --quiet" the option is at 1, the value at 2, and the
        // loop goes on at 3. With no word left the program exits with 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--content") options.contentDir = next();
        else if (arg == "--port") options.port = std::stoi(next());
        else if (arg == "--host") options.host = next();
        else if (arg == "--time") options.fixedTime = next();
        else if (arg == "--saves") options.savesDatabase = next();
        else if (arg == "--port-file") portFile = next();
        else if (arg == "--quiet") options.verbose = false;
        else if (arg == "--chat-content") chat.contentDir = next();
        else if (arg == "--chat-port") chat.port = std::stoi(next());
        else if (arg == "--chat-work") chat.workDir = next();
        else if (arg == "--chat-state") chat.stateFile = next();
        else if (arg == "--chat-moderation") chat.moderation = next();
        else if (arg == "--social-sign-in") {
            // An unknown word ends with the usage text rather than falling back to the default.
            const std::string mode = next();
            if (mode == "succeed") options.social.signIn = backend::SocialStandIn::SignIn::Succeed;
            else if (mode == "fail") options.social.signIn = backend::SocialStandIn::SignIn::Fail;
            else if (mode == "never") options.social.signIn = backend::SocialStandIn::SignIn::Never;
            else { usage(); return 2; }
        } else if (arg == "--social-member") {
            const std::string answer = next();
            if (answer != "yes" && answer != "no") { usage(); return 2; }
            options.social.member = answer == "yes";
        }
        else if (arg == "--country") options.country = next();
        else if (arg == "--help" || arg == "-h") { usage(); return 0; }
        else { usage(); return 2; }
    }
    // The content folder is the one option that has no usable default.
    if (options.contentDir.empty()) { usage(); return 2; }

    backend::Server server(options);
    // Holds either the port in use or an error text. With --port 0 the number is known from here
    // on, which is why the port file is written after this call.
    auto port = server.start();
    if (!port) {
        std::fprintf(stderr, "backend: %s\n", port.error().c_str());
        return 1;
    }
    std::printf("backend listening on %s\n", server.baseUrl().c_str());
    // Output to a pipe is held back in a buffer; without the flush a script waiting for this line
    // would not see it while the server runs.
    std::fflush(stdout);
    if (!portFile.empty()) {
        if (FILE* out = std::fopen(portFile.c_str(), "w")) {
            std::fprintf(out, "%d\n", *port);
            std::fclose(out);
        }
    }
    std::unique_ptr<backend::ChatServer> chatServer;
    if (!chat.contentDir.empty()) {
        // Host and quietness are shared with the backend. They are copied after all options are
        // read, so the order on the command line does not matter.
        chat.host = options.host;
        chat.verbose = options.verbose;
        chatServer = std::make_unique<backend::ChatServer>(chat);
        auto chatPort = chatServer->start();
        if (!chatPort) {
            std::fprintf(stderr, "backend: chat: %s\n", chatPort.error().c_str());
            return 1;
        }
        std::printf("chat content on %s, chat API on %s\n", chatServer->baseUrl().c_str(),
                    chatServer->apiUrl().c_str());
        std::fflush(stdout);
    }
    // Installed once both servers are up; until then an interrupt ends the process in the default
    // way. The loop below looks at the flag every 50 ms.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested) usleep(50 * 1000);
    if (chatServer) chatServer->stop();
    server.stop();
    return 0;
}
