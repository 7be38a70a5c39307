#include "home/FirstStoryHandler.h"

#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

FirstStoryHandler* FirstStoryHandler::CreateFirstStoryUnit() {
    try {
        return dynamic_cast<FirstStoryHandler*>(
            PrefabFactory::CreateBaseUnit(UIUnitsNames::FirstStory, PrefabFactory::parentPopUp()));
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
        return nullptr;
    }
}

Page* FirstStoryHandler::SetValues(const std::any& /*data*/) {
    return this;
}
