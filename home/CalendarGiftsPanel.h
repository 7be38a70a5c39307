#pragma once
// One day of the dates menu's seven-day gift calendar: the day, its gift, a mark once the
// gift is due, and a countdown to a later day's gift. It credits nothing.
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "home/DatesMenuRecords.h"

#include <optional>

class CalendarGiftsPanel : public engine::Component {
  public:
    // The gift of each day; day 7 has no tile.
    static const std::array<DailyGift, 7> gifts;

    engine::Ref<engine::TextElement> dayNumberTMP, giftValueTMP, timerTMP;
    engine::Ref<engine::Image> giftImage, recievedGiftImage;

    // Reads the device's local clock. The countdown to a later day runs while the tile is
    // switched on.
    void SetData(const CalendarGiftsConfig& config, const DailyGift& gift);
    bool IsCountingDown() const { return countdown_.running(); }

    void onEnable() override;

    template <class V> void fields(V& v) {
        v("dayNumberTMP", dayNumberTMP);
        v("giftValueTMP", giftValueTMP);
        v("timerTMP", timerTMP);
        v("giftImage", giftImage);
        v("recievedGiftImage", recievedGiftImage);
    }

  private:
    engine::Routine Countdown(engine::DateTime target);
    void StartCountdown();
    // The countdown, with the plate it sits on when the template gives it one.
    void ShowTimer(bool on);

    std::optional<engine::DateTime> target_;
    engine::RoutineHandle countdown_;
};

ENGINE_REGISTER_COMPONENT(CalendarGiftsPanel, engine::Component, "CalendarGiftsPanel");
