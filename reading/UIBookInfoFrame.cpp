// What the reading screen does on its own: the frame step (tilt, fades, timers, keys, the
// tap that skips the pause after a location change), the base positions of its blocks once
// the text area is measured, the portrait frames' fit to the screen and the hero block's
// place after each fragment.
#include "reading/UIBookInfo.h"

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/ui/UiSystem.h"
#include "foundation/AppPlatform.h"
#include "reading/ReadingLayoutFixes.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves `from` toward `to` in a straight line by at most `step`, landing on it when closer.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float step) {
    // From (1, 0) to (-1, 0) with step 0.5 the distance is 2, and the result is (0.5, 0). The zero
    // test keeps the division below from running on equal points even when the step is negative.
    const engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance <= step || distance == 0) return to;
    return {from.x + d.x / distance * step, from.y + d.y / distance * step};
}

// Guards the key in update() that ends the chapter, so it works only in the two editors.
bool IsEditorPlatform() {
    const RuntimePlatform p = AppPlatform::Current();
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

// The cast is there because RectTransform takes a non-const object; only the height is read. Null
// gives 0, which the waiting code below also reads as not measured yet.
float Height(const engine::Object* node) { return node ? engine::RectTransform(const_cast<engine::Object&>(*node)).height() : 0; }

} // namespace

void UIBookInfo::update() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    // The background moves only while a book is open; the divider, notification and resource
    // plates advance every frame.
    if (BookIsOpened) UpdateDynamicLocation(dt);
    UpdateSubchapterDivider(dt);
    UpdateNotification(dt);
    UpdateIncreaseResPlates(dt);

    engine::UiSystem* ui = engine::UiSystem::of(engine());
    // Keys typed into a field (the hero's name) are text, not the screen's keys.
    if (ui && !ui->focused()) {
        if (IsEditorPlatform() && ui->input().keyReleased('r') && BookC) BookC->EndCurrentChapter();
        if (ui->input().keyReleased('e')) ShowEndChapterWindow(true, false);
    }
    if (ChangeLocationTimer > 0) {
        // A tap skips the wait only once less than 2.5 is left; earlier taps are ignored. The test
        // comes before this frame's time is taken off.
        if (ChangeLocationTimer < 2.5f && ui && ui->input().pointerReleasedThisFrame()) SkipChangeLocationWaiting();
        // May end slightly below zero, which is why the timer is compared with > 0 everywhere.
        ChangeLocationTimer -= dt;
    }
}

// Adds up two movements of the background: the drift toward the current speaker's side and, on
// phones, the tilt of the device.
void UIBookInfo::UpdateDynamicLocation(float dt) {
    engine::Object* location = LocationRTF.get();
    if (!location) return;
    // At 8 units a second, the swing from one side to the other, 2 units long, takes a quarter of
    // a second.
    DL_BaseOffsetCur = MoveTowards(DL_BaseOffsetCur, DL_BaseOffsetReach, 8 * dt);
    if (AppPlatform::IsPhone()) {
        const engine::Vec3 a = engine::Device::instance().acceleration();
        const engine::Vec2 target{a.x * -1.4f, -a.y};
        // Differences up to 0.1 on both axes are ignored, so sensor noise doesn't make the picture
        // tremble.
        if (std::fabs(target.x - DL_AccelOffset.x) > 0.1f || std::fabs(target.y - DL_AccelOffset.y) > 0.1f)
            DL_AccelOffset = MoveTowards(DL_AccelOffset, target, 2 * dt);
    }
    // The tilt target can pass 1, as x is scaled by 1.4, so it is cut back here to keep the shift
    // within its range.
    DL_AccelOffset = {std::clamp(DL_AccelOffset.x, -1.0f, 1.0f), std::clamp(DL_AccelOffset.y, -1.0f, 1.0f)};
    // Tilt and drift each weigh half, and their sum is applied to half the offset size. With a
    // size of 100, drift -1 alone gives -25, and both at 1 give 50, the furthest reach.
    location->setAnchoredPosition(
        {DL_BasePos.x + DL_OffsetSize.x * 0.5f * (0.5f * DL_AccelOffset.x + 0.5f * DL_BaseOffsetCur.x),
         DL_BasePos.y + DL_OffsetSize.y * 0.5f * (0.5f * DL_AccelOffset.y + 0.5f * DL_BaseOffsetCur.y)});
}

void UIBookInfo::SetDynamicLocationBaseOffset(bool left) { DL_BaseOffsetReach = left ? engine::Vec2{-1, 0} : engine::Vec2{1, 0}; }

// Either source is enough: the loaded bundle's meta or the list kept by book id.
bool UIBookInfo::FullGrowthBook() const {
    return (BundlesC && BundlesC->Meta.FullGrowthHeroes) || FullBookInfo::IsFullGrowtHero(BookID);
}

// Scales the portrait frames by how the screen compares with 16:9. A 1080 by 1920 screen gives 1,
// and 1080 by 2400 gives 0.8. The current scale is multiplied, so each further call shrinks or
// grows the frames again.
void UIBookInfo::AdaptToScreen() {
    if (FullGrowthBook()) {
        FullGrowthHeroesSetting();
        return;
    }
    engine::UiSystem* ui = engine::UiSystem::of(engine());
    const engine::Vec2 screen = ui ? ui->screenSize() : engine::UiSystem::kDefaultScreen;
    // Both sides are divisors below, so an unmeasured screen leaves the frames alone.
    if (screen.x <= 0 || screen.y <= 0) return;
    const float k = 1.7777778f / (screen.y / screen.x);
    for (engine::Object* root : {MainCharacterRoot.get(), SecondCharacterRoot.get()}) {
        engine::Object* frame = root ? root->findChild("5Agnle") : nullptr;
        if (!frame) continue;
        const engine::Vec3 s = frame->rect().localScale;
        frame->setLocalScale({s.x * k, s.y * k, s.z * k});
    }
}

// Disables only the frame's image. The object stays active, so whatever hangs below it is still
// drawn.
void UIBookInfo::FullGrowthHeroesSetting() {
    for (engine::Object* root : {MainCharacterRoot.get(), SecondCharacterRoot.get()}) {
        engine::Object* frame = root ? root->findPath("5Agnle/Emotion5Angle") : nullptr;
        if (auto* image = frame ? frame->getComponent<engine::Image>() : nullptr) image->setEnabled(false);
    }
}

// Places the blocks and portraits as fractions of the text area, then stores the hero block's
// position as the base for the placement methods below.
engine::Routine UIBookInfo::SetBasePosition() {
    // Until the area is measured its height is 0, and every fraction of it would put the blocks at
    // 0.
    co_await engine::waitWhile([] { return WorldCanvasData::WrapperBoxHeight == 0; });
    const float h = WorldCanvasData::WrapperBoxHeight;
    const BookUIData& data = ServerManager::JsonData.bookUIData;
    auto entry = std::find_if(data.textBlockPositionData.begin(), data.textBlockPositionData.end(),
                              [this](const TextBlockPositionData& d) { return d.bookName == BookID; });
    // A book without its own entry uses the standard coefficient for both heights. With a height
    // of 1000 and a coefficient of 0.3 the block stands at 300.
    const float heroY = h * (entry != data.textBlockPositionData.end() ? entry->shiftKoefficient
                                                                        : data.standartTextBlockShiftCoefficient);
    const float tellerY = h * (entry != data.textBlockPositionData.end() ? entry->tellerBlockShiftKoefficient
                                                                          : data.standartTextBlockShiftCoefficient);
    if (MainHeroBlockTF) MainHeroBlockTF->setAnchoredPosition({0, heroY});
    if (SecondHeroBlockTF) SecondHeroBlockTF->setAnchoredPosition({0, heroY});
    if (TellerBlockTF) TellerBlockTF->setAnchoredPosition({0, tellerY});

    // Full-growth portraits stand at a fixed height; the others follow the area, at 600 for a
    // height of 1000.
    const engine::Vec2 portrait = FullGrowthBook() ? engine::Vec2{0, 410} : engine::Vec2{0, h * 0.6f};
    if (MainCharacterRoot) MainCharacterRoot->setAnchoredPosition(portrait);
    if (SecondCharacterRoot) SecondCharacterRoot->setAnchoredPosition(portrait);
    baseTextAndChoisesPosition = {0, MainHeroBlockTF ? MainHeroBlockTF->rect().anchoredPosition.y : 0};
}

// Called at the end of each fragment. When the teller or the second character speaks, the hero
// block is inactive and stays where it is.
void UIBookInfo::ShiftMainHeroRolBlocPosition(bool isCard) {
    if (!MainHeroBlockTF || !MainHeroBlockTF->activeInHierarchy()) return;
    // An older placement may still be waiting for its layout and would otherwise move the block
    // after this one has.
    if (HeroBlockPlacement) stopRoutine(HeroBlockPlacement);
    if (isCard)
        SetPositionWithCard();
    else
        HeroBlockPlacement = startRoutine(CheckAndSetChoisePosition());
}

void UIBookInfo::SetPositionWithCard() {
    engine::Object* card = MainHeroBlockTF->findChild("CardBack");
    if (!card) return;
    // Room left above the card. With an area of 1000, a card 700 high at 50 and a base of 300, it
    // is -50, so the block drops to 300 - 50 - 50 = 200. With room to spare, the base position is
    // kept.
    const float b = WorldCanvasData::WrapperBoxHeight -
                    (Height(card) + card->rect().anchoredPosition.y + baseTextAndChoisesPosition.y);
    MainHeroBlockTF->setAnchoredPosition(b <= 0 ? engine::Vec2{0, baseTextAndChoisesPosition.y + b - 50}
                                                : baseTextAndChoisesPosition);
}

// Raises the hero block when its choices are taller than the space under the base position; plain
// text goes straight back to the base.
engine::Routine UIBookInfo::CheckAndSetChoisePosition() {
    engine::Ref<engine::Object> choice = MainHeroChoiceBlockTF;
    if (!choice || !choice->activeInHierarchy()) {
        if (MainHeroBlockTF) MainHeroBlockTF->setAnchoredPosition(baseTextAndChoisesPosition);
        co_return;
    }
    // The choice block's height is known once the layout has run over its lines.
    co_await engine::waitWhile([choice] { return !choice || Height(choice.get()) == 0; });
    // Either object may have gone while the routine was waiting, so both are tested again.
    if (!choice || !MainHeroBlockTF) co_return;
    const float height = Height(choice.get());
    // With a base of 300, choices 420 high lift the block to 470, while choices 250 high leave it
    // at 300.
    MainHeroBlockTF->setAnchoredPosition(height > baseTextAndChoisesPosition.y ? engine::Vec2{0, height + 50}
                                                                                : baseTextAndChoisesPosition);
}

// Switches off the direct children only, leaving the root active so that a window can be opened
// again by its own flag.
void UIBookInfo::HideAllWindows() {
    engine::Object* windows = WindowsRoot.get();
    if (!windows) return;
    for (size_t i = 0; i < windows->childCount(); ++i)
        windows->child(i)->setActive(false);
}

// Moves the top buttons and plates by a relative amount, so repeated calls add up and a negative
// value takes a move back. Nothing moves in the VIP state, and names missing from the block are
// skipped.
void UIBookInfo::MoveToScreen(float incrementY) {
    if (StoryContentLinks::Current().VipState()) return;
    engine::Object* block = object().findPath("TopAndCharacter/Root/TopBlock");
    if (!block) return;
    for (const char* name : {"HomeButton", "ResourcesPlateType1", "ResourcesPlateType2", "PremiumResPlate"})
        if (engine::Object* child = block->findChild(name)) {
            const engine::Vec3 p = engine::RectTransform(*child).localPosition();
            engine::RectTransform(*child).setLocalPosition({p.x, p.y - incrementY});
        }
}
