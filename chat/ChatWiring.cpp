/*
 * Builds the chat mode over the home's UIManager and gives the game controller the hook that
 * starts it. Without a UIManager nothing is wired, neither the hook nor the seam.
 */
#include "chat/ChatWiring.h"

#include "chat/ChatHooks.h"
#include "chat/ModuleC.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "home/UIManager.h"

void WireChat(GameWiring& w) {
    UIManager* manager = UIManager::IsExist() ? UIManager::Instance() : nullptr;
    if (!manager) return;
    const GameSettings& config = w.config();
    InstallChatMode(*manager, ChatModeServices{w.services.http, config.chatApiUrl,
                                               "http://" + config.chatContentHost + ":" + config.chatContentPort +
                                                   "/"});
    w.controller.hooks.InitChatMode = [] { InitChatMode(); };
    w.seam("ModuleC", [] { return ModuleC::Instance.get(); });
}
