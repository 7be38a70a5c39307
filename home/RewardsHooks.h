#pragma once
// Connects the rewards screens to the home screen manager and the run's services: the card
// collection behind the card button, the slot machine's country switch, the home pieces
// the cards and the slot machine reach (page parent, card button, counters), and the web
// client, data folder, settings and addresses they use.
#include <filesystem>
#include <string>

namespace engine {
class HttpClient;
class StoredSettings;
} // namespace engine

class UIManager;

struct RewardsServices {
    engine::HttpClient* http = nullptr;
    engine::StoredSettings* settings = nullptr;
    std::filesystem::path dataFolder;
    std::string backendUrl;      // card pictures
    std::string sheetServiceUrl; // the slot pay table's spreadsheet service
    std::string googleTableID;   // the pay table's document id
};

void InstallRewards(UIManager& manager, const RewardsServices& services);
