/*
 * Each creation goes through the same two steps: Getter finds the template, then the engine copies
 * it under the given parent, and the wanted component is read from the copy's root. The box
 * variants chain two copies, the wrapper under the caller's parent and the unit under the wrapper,
 * and hand back both so that the caller can size the one and fill the other. No state is kept
 * between calls.
 */
#include "foundation/PrefabFactory.h"

#include "foundation/UnitLinks.h"

BaseUnit* PrefabFactory::CreateBaseUnit(UIUnitsNames unit, engine::Object* parent) {
    const engine::Template& prefab = Getter::GetPrefab(unit);
    return engine::instantiate(prefab, parent).getComponent<BaseUnit>();
}

Page* PrefabFactory::CreateUnitPage(UIUnitsNames unit, engine::Object* parent) {
    const engine::Template& prefab = Getter::GetPrefab(unit);
    return engine::instantiate(prefab, parent).getComponent<Page>();
}

std::pair<engine::LayoutElement*, BaseUnit*> PrefabFactory::CreateUnitInsideBox(UIUnitsNames unit,
                                                                                engine::Object* parent) {
    // Both lookups first, so that a missing template leaves nothing behind.
    const engine::Template& prefab = Getter::GetPrefab(unit);
    // The wrapper is looked up and copied in one call, so a missing wrapper template also throws
    // before any copy exists.
    engine::Object& box = CreatePrefab(WrapperBoxName, parent);
    auto* element = box.getComponent<engine::LayoutElement>();
    return {element, engine::instantiate(prefab, &box).getComponent<BaseUnit>()};
}

std::pair<engine::LayoutElement*, Page*> PrefabFactory::CreatePrefabInsideBox(const std::string& prefabName,
                                                                              engine::Object* parent) {
    const engine::Template& prefab = Getter::GetPrefab(prefabName);
    engine::Object& box = CreatePrefab(WrapperBoxName, parent);
    auto* element = box.getComponent<engine::LayoutElement>();
    return {element, engine::instantiate(prefab, &box).getComponent<Page>()};
}

engine::Object& PrefabFactory::CreatePrefab(const std::string& prefabName, engine::Object* parent) {
    return engine::instantiate(Getter::GetPrefab(prefabName), parent);
}

engine::Object* PrefabFactory::parentPopUp() {
    return UnitLinks::PopUpParent();
}
