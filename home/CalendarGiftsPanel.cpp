/*
 * Fills one tile of a seven-day gift cycle from the days since registration, and counts down to
 * the tile's day if it is still to come. SetData stores the target date, and the countdown routine
 * runs from there or from onEnable, rewriting the text each frame until that date arrives.
 */
#include "home/CalendarGiftsPanel.h"

#include "foundation/Extensions.h"
#include "foundation/Getter.h"

const std::array<DailyGift, 7> CalendarGiftsPanel::gifts = {
    DailyGift{1, 5, {}},  DailyGift{2, 10, {}}, DailyGift{3, 15, {}}, DailyGift{4, 20, {}},
    DailyGift{5, 30, {}}, DailyGift{6, 35, {}}, DailyGift{7, 100, {}}};

void CalendarGiftsPanel::SetData(const CalendarGiftsConfig& config, const DailyGift& gift) {
    const engine::DateTime now = engine::DateTime::now();
    // Whole days, truncated; the remainder keeps the sign of the days.
    const int64_t days = (now - config.registerTime).days();
    // Nine days after registration this is 2, so tiles 1 and 2 are marked, today is day 3, and
    // tile 5 counts down to midnight two days from now.
    const int64_t dayOfCycle = days % 7;
    if (engine::Image* received = recievedGiftImage.get())
        received->object().setActive(dayOfCycle >= gift.dayN);
    if (engine::TextElement* text = dayNumberTMP.get()) text->setText(std::to_string(gift.dayN) + " Day!");
    if (engine::TextElement* text = giftValueTMP.get()) text->setText(std::to_string(gift.giftValue));
    if (engine::Image* image = giftImage.get()) {
        const std::string digits = std::to_string(gift.dayN);
        for (const UISpritePtr& sprite : Getter::StoreSprites())
            if (sprite && sprite->name.find(digits) != std::string::npos) {
                image->setSprite(sprite);
                break;
            }
    }
    const int64_t today = dayOfCycle + 1;
    const bool later = today < gift.dayN;
    if (later) target_ = now.addDays(static_cast<double>(gift.dayN - today)).date();
    ShowTimer(later);
    // A tile filled while it is on counts down at once rather than from its next switch-on.
    if (later && isLive()) StartCountdown();
}

void CalendarGiftsPanel::ShowTimer(bool on) {
    engine::TextElement* text = timerTMP.get();
    if (!text) return;
    text->object().setActive(on);
    // When the text sits directly on the tile, its parent is the tile itself, and switching that
    // off would hide everything.
    if (engine::Object* plate = text->object().parent(); plate && plate != &object()) plate->setActive(on);
}

void CalendarGiftsPanel::onEnable() {
    if (target_) StartCountdown();
}

void CalendarGiftsPanel::StartCountdown() {
    // One countdown at a time, since both SetData and onEnable can ask for it.
    if (countdown_.running() || !target_) return;
    countdown_ = startRoutine(Countdown(*target_));
}

engine::Routine CalendarGiftsPanel::Countdown(engine::DateTime target) {
    for (;;) {
        const engine::DateTime now = engine::DateTime::now();
        if (!(target > now.date())) {
            ShowTimer(false);
            // Cleared so that switching the tile on again does not restart a finished countdown.
            target_.reset();
            co_return;
        }
        if (engine::TextElement* text = timerTMP.get())
            text->setText(Extensions::FormatedDateTime(target - now, ":"));
        co_await engine::nextFrame();
    }
}
