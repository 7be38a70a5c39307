#pragma once
// Connects the chat-stories mode to the game: builds the mode object (shell, story
// container, content loader, request API and the shared widgets) over the home screen,
// puts the mode's block first on the home's shelves and, once the save is loaded, hands the
// mode the save's chat state.
#include "chat/LanguageSO.h"

#include <string>
#include <vector>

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

// The languages a story can be written in (the names stories store), with their flags.
std::vector<LanguageSO::Language> StoryLanguages();
// Registers the mode's component types so templates can name them; idempotent.
void RegisterChatComponents();
// Builds the mode under the home's canvas and hooks its block into the home's shelves.
// The mode reads nothing until InitChatMode, which the start-up runs once the save is loaded.
engine::Object* InstallChatMode(UIManager& manager, const ChatModeServices& services);
// Hands the mode the save's chat state (creating a fresh one when the save has none).
void InitChatMode();
