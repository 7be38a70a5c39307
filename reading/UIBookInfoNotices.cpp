// The location background and the pause after a location change, the black fade between
// subchapters, the notification window, the resource-change plates, the consequences block
// and the karma plate's face.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "foundation/HelpUI.h"
#include "reading/ScreenNodes.h"
#include "reading/UIBookInfo.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/BundlesController.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr float kLocationPause = 1.5f;
constexpr float kSkipDelay = 0.1f;
constexpr float kDividerSpeed = 1.7f; // fade steps per second, each way
constexpr float kNotificationSeconds = 2;
constexpr float kPlateSeconds = 3;
constexpr float kNoticeGap = 6; // between notices stacked one under another, in layout units

using screen_nodes::labelAt;
using screen_nodes::nodeOf;

bool shown(const engine::Object* node) { return node && node->activeInHierarchy(); }

// "+3" for a gain, "-2" for a loss, "0" for none.
std::string plateValueText(int value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

} // namespace

// ---- Location

void UIBookInfo::ChangleLocation(const std::string& locationAid, bool intro) {
    engine::log::info("ChangleLocation " + locationAid);
    if (engine::Image* background = LocationImage.get()) {
        background->setSprite(std::shared_ptr<const engine::Sprite>());
        if (BundlesC) background->setSprite(BundlesC->GetLocationImage(locationAid));
    }
    if (intro) return;
    if (FirstLocationChanginInBook) {
        FirstLocationChanginInBook = false;
        return;
    }
    HideDialogueFragments();
    if (!AIReader::IsWorking()) ChangeLocationTimer = kLocationPause;
}

void UIBookInfo::SkipChangeLocationWaiting() {
    ChangeLocationTimer = 0;
    if (ChangeLocationWaitingCor) ChangeLocationWaitingCor.stop();
    ChangeLocationWaitingCor = {};
    // Taken before it runs, so the action runs once even when it starts another pause.
    std::function<void()> act = std::move(ChangeLocationWaitingAct);
    ChangeLocationWaitingAct = nullptr;
    if (act) act();
}

void UIBookInfo::SkipChangeLocationWaitingWithDelay() {
    delay(kSkipDelay, [this] { SkipChangeLocationWaiting(); });
}

// ---- Subchapter divider

engine::Image* UIBookInfo::FindSubchapterDivider() {
    if (!SubChapterDivider) {
        if (engine::Object* o = engine().findObject("SubchapterDivider"))
            SubChapterDivider = o->getComponent<engine::Image>();
    }
    return SubChapterDivider.get();
}

void UIBookInfo::ShowSubchapterDivider(std::function<void()> action) {
    LockEscapeHandler();
    engine::Image* divider = FindSubchapterDivider();
    HideDialogueFragments();
    if (!divider) {
        // Without the divider the story would stop here; go on without the fade.
        engine::log::error("ShowSubchapterDivider: no active \"SubchapterDivider\" image in the scene");
        UnlockEscapeHandler();
        if (action) action();
        return;
    }
    divider->setColor(engine::Color{0, 0, 0, 0});
    divider->setEnabled(true);
    SubchapterDividerDirection = 1;
    SubchapterDividerTimer = 1;
    SubChapterDividerHandler = std::move(action);
}

void UIBookInfo::HideSubchapterDivider() {
    if (engine::Image* divider = FindSubchapterDivider()) divider->setEnabled(false);
    UnlockEscapeHandler();
}

void UIBookInfo::UpdateSubchapterDivider(float dt) {
    engine::Image* divider = SubChapterDivider.get();
    if (!divider || !divider->enabled()) return;
    const float alpha = SubchapterDividerDirection == 1 ? 1 - SubchapterDividerTimer : SubchapterDividerTimer;
    divider->setColor(engine::Color{0, 0, 0, alpha});
    SubchapterDividerTimer -= kDividerSpeed * dt;
    if (SubchapterDividerTimer > 0) return;
    if (SubchapterDividerDirection == 1) {
        // The fade out is set up before the handler runs, so a divider that the handler
        // starts again fades in anew instead of being cut short.
        SubchapterDividerDirection = -1;
        SubchapterDividerTimer = 1;
        std::function<void()> handler = std::move(SubChapterDividerHandler);
        SubChapterDividerHandler = nullptr;
        if (handler) handler();
    } else {
        HideSubchapterDivider();
    }
}

// ---- Notification

void UIBookInfo::ShowNotification(const std::string& text) {
    if (engine::Object* window = NotificationTF.get()) {
        window->setActiveRecursively(true);
        if (engine::TextElement* label = labelAt(window, "Text")) label->setText(text);
    }
    NotificationTimer = kNotificationSeconds;
    StackNotices();
}

void UIBookInfo::HideNotification() {
    if (engine::Object* window = NotificationTF.get()) window->setActiveRecursively(false);
    StackNotices();
}

void UIBookInfo::UpdateNotification(float dt) {
    if (NotificationTimer <= 0) return;
    NotificationTimer -= dt;
    if (NotificationTimer <= 0) HideNotification();
}

// ---- Resource plates

void UIBookInfo::ShowIncreaseResourcesBlock(int resourceIndex, int value) {
    engine::Object* pattern = nodeOf(IncreaseResBlockPattern);
    if (!pattern) return;
    engine::log::info("ShowInvreaseResourcesBlock " + std::to_string(resourceIndex));
    if (resourceIndex < 0) return;
    engine::Object& plate = HelpUI::DuplicateTF(*pattern);
    if (engine::Image* image = plate.getComponent<engine::Image>()) {
        const bool known = resourceIndex < static_cast<int>(IncrResPlateSprites.size());
        image->setSprite(known ? IncrResPlateSprites[resourceIndex] : nullptr);
    }
    if (engine::TextElement* label = labelAt(&plate, "Value")) label->setText(plateValueText(value));
    plate.setAsFirstSibling();
    plate.setActive(true);
    IncResEvents.emplace_back(&plate, kPlateSeconds);
    StackNotices();
}

void UIBookInfo::UpdateIncreaseResPlates(float dt) {
    // Newest first; at most one plate goes per frame.
    for (size_t i = IncResEvents.size(); i-- > 0;) {
        IncreaseResEvent& shown = IncResEvents[i];
        shown.Timer -= dt;
        if (shown.Timer > 0) continue;
        if (engine::Object* plate = nodeOf(shown.PlateTF)) engine().destroy(*plate);
        IncResEvents.erase(IncResEvents.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
}

// ---- Consequences block and karma plate

void UIBookInfo::ShowConsequencesBlock() {
    if (engine::Object* block = ConsequencesBlock.get()) block->setActiveRecursively(true);
    StackNotices();
}

void UIBookInfo::HideConsequencesBlock() {
    if (engine::Object* block = ConsequencesBlock.get()) block->setActiveRecursively(false);
    StackNotices();
}

// ---- Notices shown at once

// The notices keep their own timers, so several can be up together (a remembered choice
// that also saves a checkpoint and pays a currency). They stand one under another in a fixed
// order, the consequences block, the notification, then the resource plates' column: each
// starts from its template place and moves down just below every shown notice earlier in
// that order that it would reach. The shown ones' screen rectangles never meet.
void UIBookInfo::StackNotices() {
    std::vector<engine::Rect> above; // screen bounds of the shown notices placed so far
    if (shown(ConsequencesBlock.get())) above.push_back(engine::RectTransform(*ConsequencesBlock).worldBounds());
    engine::Object* plates = IncreaseResBlockPattern ? IncreaseResBlockPattern->parent() : nullptr;
    const std::pair<engine::Object*, engine::Vec2> movable[] = {{NotificationTF.get(), NotificationHome},
                                                                {plates, IncreaseResHome}};
    for (const auto& [node, home] : movable) {
        if (!node || !node->parent()) continue;
        node->setAnchoredPosition(home);
        const engine::Transform2D parent = engine::worldMatrixOf(*node->parent());
        const std::optional<engine::Transform2D> toParent = parent.inverse();
        if (!toParent) continue;
        const float gap = parent.applyVector({0, kNoticeGap}).y;
        const engine::Rect at = engine::RectTransform(*node).worldBounds();
        float drop = 0; // screen pixels, y up
        for (const engine::Rect& a : above) {
            const bool sideBySide = at.xMax() <= a.x || a.xMax() <= at.x;
            const float top = at.yMax() - drop;
            if (!sideBySide && top > a.y - gap) drop += top - (a.y - gap);
        }
        const engine::Vec2 down = toParent->applyVector({0, -drop});
        node->setAnchoredPosition({home.x + down.x, home.y + down.y});
        if (node != plates && shown(node)) above.push_back(engine::RectTransform(*node).worldBounds());
    }
}

void UIBookInfo::UpdateKarmaState() {
    if (!KarmaActive || !KarmaInfo || !BookC) return;
    const int v = BookC->FlowPlayer.GetVariableValueByName(KarmaInfo->KarmaVariable);
    const size_t state = v < KarmaInfo->BadBorder ? 0 : v > KarmaInfo->GoodBorder ? 2 : 1;
    if (engine::Image* plate = KarmaInfo->KarmaImg.get()) plate->setSprite(KarmaInfo->States[state]);
}
