/*
 * Shows and hides a page: each call raises its pre event, picks an animation routine by mode and
 * starts it together with a clip. The routine is handed the post event to raise. Starting an
 * animation replaces the one before it, and the audio source is switched on only while a clip
 * plays.
 */
#include "foundation/Page.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutElement.h"
#include "foundation/AnimationHelper.h"
#include "foundation/OwnDebug.h"

void Page::CacheComponents() {
    audioSource_ = getComponent<engine::AudioSource>();
    opacityGroup_ = getComponent<engine::OpacityGroup>();
}

void Page::awake() {
    CacheComponents();
    if (unitName == UIUnitsNames::Slots) return; // the slot machine plays its own sounds
    if (engine::AudioSource* source = audioSource_.get()) {
        source->setPlayOnStart(false);
        source->setLoop(false);
        source->setSpatialBlend(0);
        source->setEnabled(false);
    }
}

void Page::Show() {
    // Looked up again on each show, so components that changed since awake are picked up.
    CacheComponents();
    if (PreShowAction.hasListeners()) PreShowAction.invoke(this);
    // The pre-show listeners have already run by now, so they can prepare the page before it is
    // switched on.
    object().setActive(true);
    switch (EntryMode) {
    case ::EntryMode::SLIDE:
        // The entry mode overwrites the configured speed, and Hide reuses what is left: a page
        // that slides in and zooms out does both at 7. With DO_NOTHING as entry mode the
        // configured value stays.
        AnimationSpeed = 7;
        StartAnimation(
            AnimationHelper::SlideIn(object(), EntryDirection, AnimationSpeed, PostShowAction, this),
            EntryClip);
        break;
    case ::EntryMode::ZOOM:
        AnimationSpeed = 3;
        StartAnimation(AnimationHelper::ZoomIn(object(), AnimationSpeed, PostShowAction, this), EntryClip);
        break;
    case ::EntryMode::FADE:
        AnimationSpeed = 3;
        if (engine::OpacityGroup* group = opacityGroup_.get())
            StartAnimation(AnimationHelper::FadeIn(*group, AnimationSpeed, PostShowAction, this), EntryClip);
        else
            OwnDebug::LogError("Page " + object().path() + " has no opacity group to fade in");
        break;
    default: // DO_NOTHING: visible where it stands, no post-show event
        break;
    }
}

void Page::Hide() {
    if (PreHideAction.hasListeners()) PreHideAction.invoke(this);
    switch (ExitMode) {
    case ::EntryMode::SLIDE:
        StartAnimation(
            AnimationHelper::SlideOut(object(), ExitDirection, AnimationSpeed, PostHideAction, this),
            ExitClip);
        break;
    case ::EntryMode::ZOOM:
        StartAnimation(AnimationHelper::ZoomOut(object(), AnimationSpeed, PostHideAction, this), ExitClip);
        break;
    case ::EntryMode::FADE:
        if (engine::OpacityGroup* group = opacityGroup_.get())
            StartAnimation(AnimationHelper::FadeOut(*group, AnimationSpeed, PostHideAction, this), ExitClip);
        else
            OwnDebug::LogError("Page " + object().path() + " has no opacity group to fade out");
        break;
    default: // DO_NOTHING: stays visible, no post-hide event
        break;
    }
}

void Page::StartAnimation(engine::Routine routine, const engine::AssetRef& clip) {
    // Two routines would otherwise move the same page at once, for example when Hide comes during
    // the entry animation.
    if (animation_) stopRoutine(animation_);
    animation_ = startRoutine(std::move(routine));
    StartClip(clip);
}

void Page::StartClip(const engine::AssetRef& clip) {
    engine::AudioSource* source = audioSource_.get();
    // An empty or unresolved clip returns before the stop below, so a clip already playing goes on
    // to its end.
    if (clip.empty() || !source) return;
    engine::AudioClipPtr loaded = clip.resolve<const engine::AudioClip>();
    if (!loaded) return;
    // The earlier routine would otherwise wake at the end of its own clip and switch the source
    // off in the middle of the new one.
    if (clipRoutine_) stopRoutine(clipRoutine_);
    clipRoutine_ = startRoutine(PlayClip(std::move(loaded)));
}

engine::Routine Page::PlayClip(engine::AudioClipPtr clip) {
    engine::Ref<engine::AudioSource> source = audioSource_;
    if (!source || !clip) co_return;
    source->setEnabled(true);
    source->setClip(clip);
    source->play();
    co_await engine::waitSeconds(clip->length());
    // The source may have been destroyed during the wait, so the reference is checked again.
    if (source) source->setEnabled(false);
}

// Ends at once, without raising the event, when there is no parent or the parent has no layout
// element.
engine::Routine Page::ToUpdateWrapperLayoutElement() {
    engine::Object* parent = object().parent();
    engine::Ref<engine::LayoutElement> element =
        parent ? parent->getComponent<engine::LayoutElement>() : nullptr;
    if (!element) co_return;
    for (;;) {
        const engine::Vec2 size = GetRectSizes();
        // Polls once per frame until both width and height are above zero.
        if (size.x > 0 && size.y > 0) break;
        co_await engine::nextFrame();
    }
    // The wrapper may have gone while the routine waited for a size.
    if (!element) co_return;
    const engine::Vec2 size = GetRectSizes();
    element->setPreferredHeight(size.y);
    element->setPreferredWidth(size.x);
    if (OnUpdateSizesLE.hasListeners()) OnUpdateSizesLE.invoke(size);
}
