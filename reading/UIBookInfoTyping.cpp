// Typewriter text and taps of the reading screen: the text typed a few characters a frame
// with the rest laid out but transparent, a tap that finishes a pause or a typing, and the
// uncensored mode's panel (Next button and hide-text toggle) of full-height books.
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Toggle.h"
#include "foundation/startup/GameController.h"
#include "reading/UIBookInfo.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

#include <algorithm>

namespace {

// Counted in UTF-16 units of the whole string, so markup tags inside the text use up typing time
// too.
constexpr double kCharactersPerSecond = 150;
constexpr const char* kHideNextPanelPath = "TextAndChoices/HideNextPanel";

engine::OpacityGroup& opacityGroupOf(engine::Object& o) {
    if (auto* g = o.getComponent<engine::OpacityGroup>()) return *g;
    return o.addComponent<engine::OpacityGroup>();
}

} // namespace

// Both strings are taken by value because the routine outlives the call, and the label is checked
// before each use since it may go away meanwhile. Ten plain units with no notice or red letter, at
// 1/60 s a frame, show as 2, 4, 6, 8 and then the whole.
engine::Routine UIBookInfo::PlayText(engine::Ref<engine::TextElement> label, std::string text,
                                     std::string noticeText) {
    WhildeTypeingText = true;
    const std::string whole = noticeText + text;
    const size_t total = engine::text::utf16Length(whole);
    // The notice, and a red first letter with its tags, show at once.
    size_t shown = engine::text::utf16Length(noticeText) + (BookMeta().UIPaintFirstLetterInRedException ? 25 : 0);
    auto showWhole = [&] {
        if (label) label->setText(whole);
    };
    // Empty text ends here with nothing to wait for.
    if (shown >= total) {
        showWhole();
        co_return;
    }
    for (;;) {
        const double dt = engine().time().deltaTime();
        // The product is taken before the cut to single precision, so 1/60 s gives 2.5 (to 2).
        const float step = float(dt * kCharactersPerSecond);
        // A negative step is cut to zero before the cast, because a negative float has no defined
        // size_t value.
        shown += size_t(std::max(0.f, engine::number::roundHalfEven(step)));
        if (shown >= total) {
            showWhole();
            co_return;
        }
        // Near the end a tap no longer counts as a request to finish: with 10 units the flag falls
        // at 6 shown. The return above keeps this unsigned difference from wrapping.
        if (total - shown <= 4) WhildeTypeingText = false;
        // The hidden tail stays in the string, so lines wrap as in the finished text and words
        // don't jump while typing.
        if (label)
            label->setText(engine::text::utf16Prefix(whole, shown) + "<color=#00000000>" +
                           engine::text::utf16Substring(whole, shown) + "</color>");
        co_await engine::waitSeconds(dt);
    }
}

// Building is finished before typing, and the typing flag is read only afterwards, so typing begun
// by the first finalizer is finished by the same tap. The result is false only when neither flag
// was up.
bool UIBookInfo::CheckFinalizationBuildingDialogFrag() {
    bool pause = false;
    if (WhildeBuildingDialogFrag) {
        pause = true;
        // Stopped first, so that the animation can't write over what the finalizer sets.
        if (SpeakerChangeAnimation) SpeakerChangeAnimation.stop();
        if (FinalizeBuildingDialogFrag) FinalizeBuildingDialogFrag();
        WhildeBuildingDialogFrag = false;
    }
    if (WhildeTypeingText) {
        if (CurrentTextType) CurrentTextType.stop();
        if (FinalizeTextTyping) FinalizeTextTyping();
        WhildeTypeingText = false;
        return true;
    }
    return pause;
}

void UIBookInfo::ContinueNext() {
    if (BookC) BookC->Continue();
    // Hidden text is brought back on each step, otherwise the next fragment would come up
    // invisible.
    if (GameController::IsUnsensored()) ToHideShowText(false);
}

void UIBookInfo::ToHideShowText(bool toHide) {
    // Set without notification, because this method is also the toggle's handler and would be
    // called again.
    if (auto* toggle = dynamic_cast<engine::Toggle*>(unsensoredHideShowTextToggle.get()))
        toggle->setIsOnWithoutNotify(toHide);
    if (wrapperBox) opacityGroupOf(*wrapperBox).setAlpha(toHide ? 0.f : 1.f);
}

void UIBookInfo::FullGrowthHeroUncensored() {
    if (!FullBookInfo::IsFullGrowtHero(BookID)) return;
    SetupUncensoredHideNextPanel(kHideNextPanelPath);
    SetupUncensoredHideShowTextToggle(kHideNextPanelPath);
    SetupUncensoredNextButton(kHideNextPanelPath);
}

void UIBookInfo::SetupUncensoredHideNextPanel(const std::string& path) {
    engine::Object* panel = RootTF ? RootTF->findPath(path) : nullptr;
    unsensoredHideNextPanel = panel;
    if (!panel) {
        engine::log::warning("no uncensored panel " + path);
        return;
    }
    const bool on = GameController::IsUnsensored();
    auto& group = opacityGroupOf(*panel);
    // Alpha 0 leaves the panel object active, so its input has to be switched off separately.
    group.setAlpha(on ? 1.f : 0.f);
    group.setInteractable(on);
    // Hidden, its buttons must not catch the taps meant for the screen behind them.
    group.setBlocksPointer(on);
}

void UIBookInfo::SetupUncensoredHideShowTextToggle(const std::string& path) {
    if (!GameController::IsUnsensored() || !RootTF) return;
    engine::Object* node = RootTF->findPath(path + "/Hide");
    auto* toggle = node ? node->getComponent<engine::Toggle>() : nullptr;
    unsensoredHideShowTextToggle = toggle;
    if (!toggle) return;
    toggle->onValueChanged().add(*this, [this](bool hide) { ToHideShowText(hide); });
    node->setActive(true);
    // Comes after the handler is attached, so a toggle that was on can bring the text back through
    // it.
    toggle->setIsOn(false);
    const auto& at = ServerManager::JsonData.bookUIData.anchoredPositionHideShowText;
    node->setAnchoredPosition({float(at.x), float(at.y)});
}

void UIBookInfo::SetupUncensoredNextButton(const std::string& path) {
    if (!GameController::IsUnsensored() || !RootTF) return;
    engine::Object* node = RootTF->findPath(path + "/Next");
    // Kept only when the node has a Button, so null means there is no usable button.
    unsensoredNextButton = node && node->getComponent<engine::Button>() ? node : nullptr;
    if (!unsensoredNextButton) return;
    const auto& at = ServerManager::JsonData.bookUIData.anchoredPositionNextButton;
    node->setAnchoredPosition({float(at.x), float(at.y)});
}
