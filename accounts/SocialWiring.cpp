/*
 * Connects the social module to its HTTP client, plug-in and network settings, then reports what
 * is still unset. It has to run before Social_API::Init, which copies the group links and hands
 * the plug-in pointer to the VK client.
 */
#include "accounts/SocialWiring.h"

#include "accounts/DesktopVkPlugin.h"
#include "accounts/ImageDownloader.h"
#include "accounts/Social_Module.h"
#include "engine/core/Object.h"

std::vector<std::string> WireSocialModule(Social_Module& module, const SocialWiring& wiring) {
    std::vector<std::string> missing;
    ImageDownloader::http = wiring.http;
    // An API reference that is already set is kept.
    if (!module.API) module.API = module.object().getComponent<Social_API>();
    DesktopVkPlugin* plugin = module.object().getComponent<DesktopVkPlugin>();
    if (plugin) {
        plugin->http = wiring.http;
        plugin->baseUrl = wiring.socialUrl;
    }
    if (Social_API* api = module.API.get()) {
        api->Configure(wiring.network);
        // The plug-in may be null here; that is reported below and does not stop the wiring.
        api->vkPlugin = plugin;
    }
    if (!module.API) missing.push_back("Social_Module.API");
    if (!plugin) missing.push_back("Social_API.vkPlugin");
    if (!module.Receiver()) missing.push_back("Social_Module.receiver");
    if (!module.ServerApi()) missing.push_back("Social_Module.serverApi");
    if (!ImageDownloader::Instanse) missing.push_back("ImageDownloader");
    return missing;
}
