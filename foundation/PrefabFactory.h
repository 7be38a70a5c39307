#pragma once
// Creates units from their templates: by kind or by object name, under a parent, optionally
// inside the layout wrapper box "ParenBoxLE". A copy is the last child of its parent and
// keeps the template's local placement; nothing is filled or shown here. A missing template
// throws the lookup's error, and nothing is created.
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/Getter.h"
#include "foundation/MonoSingleton.h"

#include <stdexcept>
#include <string>
#include <utility>

class PrefabFactory {
  public:
    static constexpr const char* WrapperBoxName = "ParenBoxLE";

    // The unit on the copy's root, or none when the root carries none.
    static BaseUnit* CreateBaseUnit(UIUnitsNames unit, engine::Object* parent);
    static Page* CreateUnitPage(UIUnitsNames unit, engine::Object* parent);
    // The wrapper's layout element and the unit created inside the wrapper.
    static std::pair<engine::LayoutElement*, BaseUnit*> CreateUnitInsideBox(UIUnitsNames unit,
                                                                            engine::Object* parent);
    static std::pair<engine::LayoutElement*, Page*> CreatePrefabInsideBox(const std::string& prefabName,
                                                                          engine::Object* parent);
    static engine::Object& CreatePrefab(const std::string& prefabName, engine::Object* parent);
    // The component T of a copy of the first template that carries one.
    template <class T> static T* CreatePrefab(engine::Object* parent);

    // Both the home screen's pop-up parent.
    static engine::Object* parentPopUp();
    static engine::Object* parentPreviewBook() { return parentPopUp(); }
};

template <class T> T* PrefabFactory::CreatePrefab(engine::Object* parent) {
    const engine::Template* prefab = Getter::GetPrefab<T>();
    if (!prefab) throw std::runtime_error("No prefab carries " + SingletonTypeName<T>());
    return engine::instantiate(*prefab, parent).template getComponent<T>();
}
