#pragma once
// A picture packed with the app, by its resource path without extension; none when absent.
// Kept apart from the UI lookups' header so that screens which also see the story's sprite
// type can use it.
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

std::shared_ptr<const engine::Sprite> LoadPackedSprite(const std::string& path);

#include "foundation/UIUnitsNames.h"

class BaseUnit;
namespace engine {
class Object;
}

// A unit of that kind under `parent` through the unit factory; none (logged) when no
// template of the kind exists.
BaseUnit* CreateUnitOfKind(UIUnitsNames kind, engine::Object* parent);

namespace engine {
class Resources;
}
// Points the UI lookups at the packed resources; drops their caches (a new run in tests).
void UsePackedResources(const engine::Resources* resources);
void ClearPackedCaches();
