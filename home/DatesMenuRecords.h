#pragma once
// The plain records of the dates menu: the date stories, a currency pack's look, the gift
// calendar's days and the data of a dates-menu pop-up.
#include "engine/base/DateTime.h"
#include "engine/core/AssetRef.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The date stories; a tile's book id is the value's name.
enum class DateID : int32_t {
    Dates_Heidi = 0,
    Dates_Rose = 1,
    Dates_Akemi = 2,
    Dates_Jackie = 3,
    Dates_Fahriya = 4,
    Dates_Stella = 5,
    Dates_Colombina = 6,
    Dates_Tina = 7,
};
constexpr int DateIDCount = 8;
std::string ToString(DateID date);
// The date whose name equals the text, none for any other text.
std::optional<DateID> DateIDFromName(const std::string& name);

enum class RibbonType : int32_t { None = 0, Blue = 1, Pink = 2, Red = 3 };
constexpr int RibbonTypeCount = 4;
std::string ToString(RibbonType ribbon);

struct StorePackConfig {
    float price = 0;
    int amount = 0;
    RibbonType ribbonType = RibbonType::None;
    std::string spriteName;
};

struct DailyGift {
    int dayN = 0;
    int giftValue = 0;
    engine::DateTime recievedTime;
};

struct CalendarGiftsConfig {
    engine::DateTime registerTime;
    engine::DateTime lastTimeVisit;
    std::vector<DailyGift> recievedGifts;
    std::string spriteName;
    int giftValue = 0;
};

// A date preview's picture and text; no code fills one.
struct DatePreviewConfig {
    engine::AssetRef sprite{"sprite", ""};
    std::string description;
};

// What the dates menu hands a pop-up of its own (the settings pop-up does not read it).
struct PopUpConfig {
    std::string title;
    std::function<void()> btnAction;
    std::string btnText;
};
