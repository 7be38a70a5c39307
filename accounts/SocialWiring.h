#pragma once
// The game's wiring of the social module's collaborators: the network facade with its
// settings and the VK plug-in's desktop form, and the picture downloads.
#include "accounts/Social_API.h"

#include <string>

namespace engine {
class HttpClient;
}
class Social_Module;

struct SocialWiring {
    engine::HttpClient* http = nullptr;
    std::string socialUrl; // the network stand-in's address, ending with "/"
    SocialNetworkSettings network;
};

// The collaborators the scene left unset, by name; none when all are there.
std::vector<std::string> WireSocialModule(Social_Module& module, const SocialWiring& wiring);
