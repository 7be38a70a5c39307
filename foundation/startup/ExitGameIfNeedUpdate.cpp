/*
 * Exit only logs and asks for the quit; the store page opens from the quit callback, so a quit
 * begun elsewhere opens it too.
 */
#include "foundation/startup/ExitGameIfNeedUpdate.h"

#include "engine/net/UrlEncoding.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/GameServices.h"

std::string ExitGameIfNeedUpdate::StorePageUrl() {
    const GameSettings& s = GameServices::Config();
    return s.storePageUrl + engine::percentEncode(s.applicationIdentifier);
}

void ExitGameIfNeedUpdate::Exit() {
    OwnDebug::Log("Quit game.");
    GameServices::Quit();
}

void ExitGameIfNeedUpdate::onApplicationQuit() {
    GameServices::OpenUrl(StorePageUrl());
}
