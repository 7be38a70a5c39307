#pragma once
// A page: the component on the root object of every menu element made from a UI template.
// It knows its kind, shows itself with an entry animation and hides itself with an exit
// animation, raising events before and after each. The post events are raised only when
// an animation ends, so a page with DO_NOTHING raises neither; a newer Show or Hide stops
// the running animation, whose end event is then never raised.
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UIUnitsNames.h"

class Page : public engine::Component {
  public:
    UIUnitsNames unitName = UIUnitsNames::None;
    bool ToHideOnNewPagePush = false;
    float AnimationSpeed = 1;
    engine::AssetRef EntryClip{"audio", ""};
    engine::AssetRef ExitClip{"audio", ""};
    ::EntryMode EntryMode = ::EntryMode::SLIDE;
    ::DirectionEnum EntryDirection = ::DirectionEnum::LEFT;
    ::EntryMode ExitMode = ::EntryMode::SLIDE;
    ::DirectionEnum ExitDirection = ::DirectionEnum::LEFT;
    engine::Event<Page*> PreShowAction;
    engine::Event<Page*> PostShowAction;
    engine::Event<Page*> PreHideAction;
    engine::Event<Page*> PostHideAction;
    bool toDestroyParentOnHide = false;
    bool toDestroyUnitOnHide = false;
    bool ToAddRemoveUnitIntoPagesList = false;
    bool toUpdateBoxWrapperSizes = false;
    // Raised when the wrapper box has taken the page's size.
    engine::Event<engine::Vec2> OnUpdateSizesLE;

    virtual void Show();
    void Hide();

    // The page's own rectangle, looked up anew.
    engine::RectTransform GetRect() const { return engine::RectTransform(object()); }
    engine::Vec2 GetRectSizes() const { return GetRect().size(); }
    // Copies the page's size into the layout element of its wrapper box once the page has a
    // size; the caller starts it.
    engine::Routine ToUpdateWrapperLayoutElement();
    // Plays the clip once on the page's audio source, then switches the source off.
    engine::Routine PlayClip(engine::AudioClipPtr clip);

    // The running entry or exit animation (empty when none).
    const engine::RoutineHandle& animationHandle() const { return animation_; }
    engine::AudioSource* audioSource() const { return audioSource_.get(); }
    engine::OpacityGroup* opacityGroup() const { return opacityGroup_.get(); }

    template <class V> void fields(V& v) {
        v("unitName", unitName);
        v("ToHideOnNewPagePush", ToHideOnNewPagePush);
        v("AnimationSpeed", AnimationSpeed);
        v("EntryClip", EntryClip);
        v("ExitClip", ExitClip);
        v("EntryMode", EntryMode);
        v("EntryDirection", EntryDirection);
        v("ExitMode", ExitMode);
        v("ExitDirection", ExitDirection);
        v("toDestroyParentOnHide", toDestroyParentOnHide);
        v("toDestroyUnitOnHide", toDestroyUnitOnHide);
        v("ToAddRemoveUnitIntoPagesList", ToAddRemoveUnitIntoPagesList);
        v("toUpdateBoxWrapperSizes", toUpdateBoxWrapperSizes);
    }

    void awake() override;

  protected:
    void CacheComponents();

  private:
    void StartAnimation(engine::Routine routine, const engine::AssetRef& clip);
    void StartClip(const engine::AssetRef& clip);

    engine::Ref<engine::AudioSource> audioSource_;
    engine::Ref<engine::OpacityGroup> opacityGroup_;
    engine::RoutineHandle animation_;
    engine::RoutineHandle clipRoutine_;
};

ENGINE_REGISTER_COMPONENT(Page, engine::Component, "Page");
