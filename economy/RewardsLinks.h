#pragma once
// What the rewards screens (cards, calendar, slot machine) reach outside this subsystem:
// the web client, the persistent data folder, the stored settings, the backend and sheet
// addresses, and the pieces of the home screen manager that live in a subsystem built on
// this one. The economy's and the home's wiring fill them; an empty hook is skipped.
#include "engine/core/Object.h"
#include "engine/ui/TextElement.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class HttpClient;
class StoredSettings;
} // namespace engine

struct RewardsLinks {
    static inline engine::HttpClient* http = nullptr;
    static inline engine::StoredSettings* settings = nullptr;
    // The persistent data folder; the card cache lives under "Cards" in it.
    static inline std::filesystem::path dataFolder;
    // The backend's address, ending in "/" (card pictures).
    static inline std::string backendUrl;
    // The spreadsheet service's address and the pay table's document id.
    static inline std::string sheetServiceUrl;
    static inline std::string googleTableID;

    // UIManager::createdPageParent, cardCollectionButton, ticketsAmount and heartAmount.
    static inline std::function<engine::Object*()> createdPageParent;
    static inline std::function<engine::Object*()> cardCollectionButton;
    static inline std::function<engine::TextElement*()> ticketsCounter;
    static inline std::function<engine::TextElement*()> heartsCounter;

    template <class V> static void Hooks(V& v) {
        v("http", "economy", http);
        v("settings", "economy", settings);
        v("createdPageParent", "home", createdPageParent);
        v("cardCollectionButton", "home", cardCollectionButton);
        v("ticketsCounter", "home", ticketsCounter);
        v("heartsCounter", "home", heartsCounter);
    }

    template <class T> static T* Get(const std::function<T*()>& hook) { return hook ? hook() : nullptr; }

    static void Reset() {
        http = nullptr;
        settings = nullptr;
        dataFolder.clear();
        backendUrl.clear();
        sheetServiceUrl.clear();
        googleTableID.clear();
        createdPageParent = nullptr;
        cardCollectionButton = nullptr;
        ticketsCounter = nullptr;
        heartsCounter = nullptr;
    }
};
