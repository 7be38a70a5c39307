#pragma once
// The menu shown over a selected line of the chapter editor: the text-line actions or the
// picture-line actions (its buttons call the editor's operations).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class EditMenu : public engine::Component {
  public:
    // Placement references kept for the template.
    engine::Ref<engine::Object> canvasScaler, arrow, mainBlick;
    engine::Ref<engine::Object> textEdit;
    engine::Ref<engine::Object> imageEdit;

    void Init(engine::Object* rect, int heroId, bool isText);

    template <class V> void fields(V& v) {
        v("canvasScaler", canvasScaler);
        v("arrow", arrow);
        v("mainBlick", mainBlick);
        v("textEdit", textEdit);
        v("imageEdit", imageEdit);
    }
};

ENGINE_REGISTER_COMPONENT(EditMenu, engine::Component, "EditMenu");
