/*
 * Forwards to the UI lookups, the unit factory and the caches, so that callers need not include
 * those headers. Only the factory call adds something: an exception is logged and becomes a null
 * result.
 */
#include "foundation/startup/PackedSprites.h"

#include "foundation/Getter.h"

std::shared_ptr<const engine::Sprite> LoadPackedSprite(const std::string& path) {
    return UIResourceFolders::LoadSprite(path);
}

#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

BaseUnit* CreateUnitOfKind(UIUnitsNames kind, engine::Object* parent) {
    try {
        return PrefabFactory::CreateBaseUnit(kind, parent);
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
        return nullptr;
    }
}

void UsePackedResources(const engine::Resources* resources) {
    UIResourceFolders::resources = resources;
}

void ClearPackedCaches() {
    Getter::Clear();
}
