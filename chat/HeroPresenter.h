/*
 * Declares a chip that turns raw pointer events into a selection and a timed press. The owner
 * calls Setup with a hero and a callback, and the pointer events then drive the rest.
 */
#pragma once
// One hero's chip in the chapter editor's hero strip: a tap selects the hero as the
// speaker of new lines; holding it 0.6 s opens the hero window to edit or delete him.
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextElement.h"

#include <functional>

class HeroPresenter : public engine::Component, public engine::PointerHandler {
  public:
    using Hero = StoryModel::Data::Hero;
    static constexpr double LongPressSeconds = 0.6;

    engine::Ref<engine::TextElement> characterName;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Object> selectedRing;
    // The name's colour while unselected; Select paints it black and Unselect brings this back.
    engine::Color defaultColor{0.33f, 0.36f, 0.43f, 1};
    // When false, a press still selects the hero but starts no timer, so the edit window does not
    // open.
    bool editable = true;
    std::function<void(const Hero&)> onSelect;
    // The chip's own copy, so later changes in the story reach it only through another Setup.
    Hero hero;

    void Setup(const Hero& hero, std::function<void(const Hero&)> onSelect);
    void Select();
    void Unselect();
    bool IsSelected() const { return selectedRing && selectedRing->activeSelf(); }

    void OnPointerDown();
    void OnBeginDrag() { drag_ = true; }
    void OnPointerUp();

    // Has to accept each kind that onPointer acts on.
    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;

    template <class V> void fields(V& v) {
        v("characterName", characterName);
        v("image", image);
        v("selectedRing", selectedRing);
        v("defaultColor", defaultColor);
        v("editable", editable);
    }

  private:
    engine::Routine LongPress();
    void OpenEditWindow();
    // Holds the long-press timer between press and release, so that the release can stop it.
    engine::RoutineHandle wait_;
    bool drag_ = false;
};

ENGINE_REGISTER_COMPONENT(HeroPresenter, engine::Component, "HeroPresenter");
