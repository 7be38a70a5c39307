#pragma once
// Connects the chat-stories mode to the game: builds the mode object (shell, story
// container, content loader, request API and the shared widgets) over the home screen,
// puts the mode's block first on the home's shelves and hands the mode the save's chat
// state once the save is loaded.
#include <string>

namespace engine {
class HttpClient;
class Object;
} // namespace engine
namespace ChatStories {
struct Data;
}
class UIManager;

struct ChatModeServices {
    engine::HttpClient* http = nullptr;
    std::string apiUrl;     // setting "chatApiUrl"
    std::string contentUrl; // the content server's root ("http://host:port/"); empty: the loader's own
};

// Registers the mode's component types so templates can name them; idempotent.
void RegisterChatComponents();
// Builds the mode under the home's canvas and hooks its block into the home's shelves.
// The mode is initialised with the save's chat state when a save is loaded already;
// otherwise call InitChatMode once it is.
engine::Object* InstallChatMode(UIManager& manager, const ChatModeServices& services);
// Hands the mode the save's chat state (creating a fresh one when the save has none).
void InitChatMode();
