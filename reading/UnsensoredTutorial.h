#pragma once
// The hints of the uncensored reading mode: once a book's intro is done, the hide/show-text
// switch and then the Next button blink with a short hint, and the stored settings remember
// that the hints were shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextElement.h"

#include <string>

namespace engine {
class StoredSettings;
}

class UnsensoredTutorialController : public engine::Component {
  public:
    static constexpr const char* HideShowHint = "Hide text / Show text ";
    static constexpr const char* NextHint = "Continue";

    // Where "shown" is remembered; the home screen's stored settings when null.
    static inline engine::StoredSettings* settings = nullptr;

    engine::Ref<engine::TextElement> tmpText;
    // Markers whose parents are the two controls that blink.
    engine::Ref<engine::Object> hideShowPoint;
    engine::Ref<engine::Object> nextPoint;
    engine::Ref<engine::OpacityGroup> canvasGroup;
    engine::Ref<engine::Object> bg;
    std::string ppKey = "UncensoredTutorial";
    // True while the hints run; the reading session waits on it.
    bool isTutorialDisplay = false;

    // Both hints, unless they were shown and remembered before.
    engine::Routine ShowHint();
    // One hint blinking on its control for `duration` seconds.
    engine::Routine ShowTextHint(std::string hintText, engine::Ref<engine::Object> hintParent, float duration);
    // Starts ShowHint on this component.
    void StartHint();
    void SetCanvasGroupValues(bool visible);

    template <class V> void fields(V& v) {
        v("tmpText", tmpText);
        v("hideShowPoint", hideShowPoint);
        v("nextPoint", nextPoint);
        v("canvasGroup", canvasGroup);
        v("bg", bg);
        v("ppKey", ppKey);
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::StoredSettings* store() const;
};

ENGINE_REGISTER_COMPONENT(UnsensoredTutorialController, engine::Component, "UnsensoredTutorialController");
