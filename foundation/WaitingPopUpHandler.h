#pragma once
// The waiting pop-up in one of three looks. The one created last is known as waitingPopUp
// until it has hidden, when it is destroyed; callers check for one before making another.
// It never enters the list of open pages.
#include "foundation/BaseUnit.h"

enum class AnimationType : int32_t { RedCircle = 0, BlackCircle = 1, Loader = 2 };

// "Loader", "2" -> Loader; none for a text that names no look.
std::optional<AnimationType> ParseAnimationType(const std::string& text);

class WaitingPopUpHandler : public BaseUnit {
  public:
    engine::Ref<engine::Object> redCircle;
    engine::Ref<engine::Object> blackCircle;
    engine::Ref<engine::Object> loader;
    AnimationType animationType = AnimationType::RedCircle;

    static inline engine::Ref<WaitingPopUpHandler> waitingPopUp;

    // A waiting pop-up of that look under `parent`, filled and hooked to forget and destroy
    // itself once hidden; the caller shows it. None when the template's unit is of another
    // class.
    static WaitingPopUpHandler* CreateWaitingPopUp(AnimationType animationType, engine::Object* parent);
    static void PostHideAct(Page* page);
    static engine::Object* parentPopUp();

    // The look from the text form of `data` (an AnimationType, a name or a number); the
    // red circle when it names none.
    Page* SetValues(const std::any& data) override;
    // Switched on without entering the list of open pages.
    void onEnable() override {}

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("redCircle", redCircle);
        v("blackCircle", blackCircle);
        v("loader", loader);
        v("animationType", animationType);
    }
};

ENGINE_REGISTER_COMPONENT(WaitingPopUpHandler, Page, "WaitingPopUpHandler");
