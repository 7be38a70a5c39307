#pragma once
// Object-tree helpers the reading screen and the menus use to copy template parts and to
// find named parts: copies under a parent with the pattern's local position and scale, and
// component lookups on a child found by name or "/" path (none when it is missing).
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <string>

class HelpUI {
  public:
    // A copy under the pattern's parent, re-parented without keeping its world placement.
    static engine::Object& DuplicateTF(engine::Object& _pattern_tf);
    // A copy under `_new_parent` (the pattern's parent when none). The rectangle form keeps
    // the copy's world placement when it moves; the transform form does not. Both then set
    // the pattern's local position and scale.
    static engine::Object& DuplicateTFtoNewParent(engine::Object& _pattern_tf, engine::Object* _new_parent,
                                                  bool keepWorldPlacement);

    static engine::Text* ChildTxt(engine::Object* _tf, const std::string& _name);
    static engine::RichText* ChildTMP(engine::Object* _tf, const std::string& _name);
    static engine::Object* ChildRTF(engine::Object* _tf, const std::string& _name);
    static engine::Object* RTF(engine::Object* _tf) { return _tf; }
    // Logs an error when `_tf` or the child is missing.
    static engine::Image* ChildImg(engine::Object* _tf, const std::string& _name);
    static engine::Image* Img(engine::Object* _tf) {
        return _tf ? _tf->getComponent<engine::Image>() : nullptr;
    }

    static void SetY(engine::Object& _tf, float _y);
    static void SetX(engine::Object& _tf, float _x);
};
