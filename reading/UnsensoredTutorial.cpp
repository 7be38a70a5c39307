/*
 * Blinks two hints in turn, first at the hide-text control and then at the Next button, and
 * records in the stored settings that they were shown. StartHint starts ShowHint, which waits for
 * one ShowTextHint to end before it starts the second. The references are settled in awake, where
 * a field already set wins over the lookup by name. Blink length and interval come from the server
 * data, and isTutorialDisplay is up while the hints run.
 */
#include "reading/UnsensoredTutorial.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/storage/StoredSettings.h"
#include "home/UIManager.h"
#include "story/ServerManager.h"

namespace {

// The template names of the hint parts, used when the fields are not set.
constexpr const char* kHintTextName = "HintText";
constexpr const char* kHideShowPointPath = "TextAndChoices/HideNextPanel/Hide/HintPoint";
constexpr const char* kNextPointPath = "TextAndChoices/HideNextPanel/Next/HintPoint";

void setOn(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void UnsensoredTutorialController::awake() {
    if (!canvasGroup) canvasGroup = getComponent<engine::OpacityGroup>();
    if (!tmpText)
        if (engine::Object* t = object().findChild(kHintTextName)) tmpText = t->getComponent<engine::TextElement>();
    engine::Object& root = object().root();
    if (!hideShowPoint) hideShowPoint = root.findPath(kHideShowPointPath);
    if (!nextPoint) nextPoint = root.findPath(kNextPointPath);
}

void UnsensoredTutorialController::onEnable() {
    SetCanvasGroupValues(false);
}

void UnsensoredTutorialController::onDisable() {
    // Switching off stops the hint routines; the session must not wait for them.
    isTutorialDisplay = false;
}

// May be null when neither is set; the hints then still run but nothing is recorded.
engine::StoredSettings* UnsensoredTutorialController::store() const {
    return settings ? settings : UIManager::storedSettings;
}

void UnsensoredTutorialController::SetCanvasGroupValues(bool visible) {
    if (canvasGroup) canvasGroup->setAlpha(visible ? 1.f : 0.f);
}

void UnsensoredTutorialController::StartHint() {
    startRoutine(ShowHint());
}

engine::Routine UnsensoredTutorialController::ShowHint() {
    engine::StoredSettings* stored = store();
    // The server switch guards only this check, not the write below, so with it off the hints show
    // again even if the key is stored.
    if (ServerManager::JsonData.valuesBox.tutorConfig.toSaveInPP && stored && stored->has(ppKey)) co_return;
    isTutorialDisplay = true;
    const float duration = ServerManager::JsonData.bookUIData.durationBlinking;
    engine::Object* hideShow = hideShowPoint ? hideShowPoint->parent() : nullptr;
    co_await startRoutine(ShowTextHint(HideShowHint, hideShow, duration));
    engine::Object* next = nextPoint ? nextPoint->parent() : nullptr;
    co_await startRoutine(ShowTextHint(NextHint, next, duration));
    // Written only after both hints have ended, so a run cut short is shown again next time.
    if (stored) {
        stored->setInt(ppKey, 1);
        if (auto saved = stored->save(); !saved) engine::log::error("Stored settings: " + saved.error());
    }
    isTutorialDisplay = false;
}

engine::Routine UnsensoredTutorialController::ShowTextHint(std::string hintText, engine::Ref<engine::Object> hintParent,
                                                           float duration) {
    const float interval = ServerManager::JsonData.bookUIData.blinkInterval;
    float left = duration;
    if (tmpText) tmpText->setText(hintText);
    SetCanvasGroupValues(true);
    engine::Object* hint = tmpText ? &tmpText->object() : nullptr;
    // Without a positive interval a phase would never end.
    while (left > 0 && interval > 0) {
        // Both phases run in full: a duration of 2.5 with an interval of 0.5 takes three rounds, 3
        // seconds in all.
        for (bool on : {true, false}) {
            const double end = engine().time().time() + interval;
            do {
                // Repeated each frame, so the blink state holds even if other code switches the
                // control meanwhile.
                setOn(hintParent.get(), on);
                setOn(hint, on);
                co_await engine::nextFrame();
            } while (engine().time().time() < end - 1e-6);
        }
        left -= 2 * interval;
    }
    SetCanvasGroupValues(false);
    // The last phase leaves the control switched off, so without this it would stay hidden after
    // the hint.
    setOn(hintParent.get(), true);
}
