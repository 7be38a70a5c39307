/*
 * Copies template objects in the UI tree, finds their named parts and shifts objects along one
 * axis. Both duplicate functions go through one helper that copies, re-parents and then places the
 * copy. The Child lookups share a path search that tolerates null, so a missing start object or
 * child comes back as null and lookups can be chained without testing each step.
 */
#include "foundation/HelpUI.h"

#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "foundation/OwnDebug.h"

namespace {

engine::Object& copyUnder(engine::Object& pattern, engine::Object* newParent, bool keepWorld) {
    engine::Object* parent = newParent ? newParent : pattern.parent();
    // The copy is made under the pattern's parent, then moved, as a copy and a re-parent.
    engine::Object& copy = engine::instantiate(pattern, pattern.parent());
    if (parent != pattern.parent()) copy.setParent(parent, keepWorld);
    // Set after the re-parent, so the pattern's local numbers win over whatever the move left: a
    // pattern at (10, 20, 5) gives a copy at (10, 20, 5) under the new parent, with keepWorld on
    // or off.
    const engine::Vec3 pos = engine::RectTransform(pattern).localPosition();
    engine::RectTransform(copy).setLocalPosition({pos.x, pos.y});
    copy.setLocalZ(pos.z);
    copy.setLocalScale(pattern.rect().localScale);
    return copy;
}

engine::Object* child(engine::Object* tf, const std::string& name) {
    return tf ? tf->findPath(name) : nullptr;
}

} // namespace

engine::Object& HelpUI::DuplicateTF(engine::Object& _pattern_tf) {
    // With no new parent the re-parent step is skipped, so the false has no effect here.
    return copyUnder(_pattern_tf, nullptr, false);
}

engine::Object& HelpUI::DuplicateTFtoNewParent(engine::Object& _pattern_tf, engine::Object* _new_parent,
                                               bool keepWorldPlacement) {
    return copyUnder(_pattern_tf, _new_parent, keepWorldPlacement);
}

engine::Text* HelpUI::ChildTxt(engine::Object* _tf, const std::string& _name) {
    engine::Object* c = child(_tf, _name);
    return c ? c->getComponent<engine::Text>() : nullptr;
}

engine::RichText* HelpUI::ChildTMP(engine::Object* _tf, const std::string& _name) {
    engine::Object* c = child(_tf, _name);
    return c ? c->getComponent<engine::RichText>() : nullptr;
}

engine::Object* HelpUI::ChildRTF(engine::Object* _tf, const std::string& _name) {
    return child(_tf, _name);
}

engine::Image* HelpUI::ChildImg(engine::Object* _tf, const std::string& _name) {
    if (!_tf) {
        OwnDebug::LogError("Not found gameobject in function ChildImg()");
        return nullptr;
    }
    engine::Object* c = child(_tf, _name);
    if (!c) {
        OwnDebug::LogError("Not found gameobject in function ChildImg(): _tf = " + _tf->name() +
                           " _name = " + _name);
        return nullptr;
    }
    // Only a missing object is logged; a child without an Image passes unreported.
    return c->getComponent<engine::Image>();
}

void HelpUI::SetY(engine::Object& _tf, float _y) {
    engine::RectTransform rt(_tf);
    const engine::Vec3 p = rt.localPosition();
    rt.setLocalPosition({p.x, _y});
}

void HelpUI::SetX(engine::Object& _tf, float _x) {
    engine::RectTransform rt(_tf);
    const engine::Vec3 p = rt.localPosition();
    rt.setLocalPosition({_x, p.y});
}
