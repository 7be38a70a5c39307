#pragma once
// The records that fill the generic message pop-up and its buttons: an InfoConfig (title,
// message, alignment, buttons, action on hide) and one ButtonTemplateConfig per button
// (action, caption, optional cost in a currency, advert flag).
#include "economy/EShopSection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using UAction = std::function<void()>;

struct ButtonTemplateConfig {
    UAction uAction;
    std::string actionName;
    int32_t currencyValue = 0;
    EShopSection currencyType = EShopSection::Hearts;
    bool isAdVideo = false;

    ButtonTemplateConfig() = default;
    ButtonTemplateConfig(UAction uAction, std::string actionName, bool isAdVideo)
        : uAction(std::move(uAction)), actionName(std::move(actionName)), isAdVideo(isAdVideo) {}
    ButtonTemplateConfig(UAction uAction, std::string actionName, int32_t currencyValue,
                         EShopSection currencyType)
        : uAction(std::move(uAction)), actionName(std::move(actionName)), currencyValue(currencyValue),
          currencyType(currencyType) {}
};

struct ButtonActionConfig {
    UAction uAction;
    std::string actionName;
    ButtonActionConfig() = default;
    ButtonActionConfig(UAction uAction, std::string actionName)
        : uAction(std::move(uAction)), actionName(std::move(actionName)) {}
};

// Text alignment flags of the text elements: middle-centre.
constexpr int TextAlignmentCenter = 514;

struct InfoConfig {
    // None leaves the title element shown and blank; the empty text hides it.
    std::optional<std::string> title;
    std::string message;
    int textAlignmentOptions = TextAlignmentCenter;
    std::vector<ButtonTemplateConfig> buttonTemplateConfig;
    UAction actionToAdOnHide;

    InfoConfig() = default;
    // Every constructor that takes a message titles it with the localised "Warning".
    explicit InfoConfig(std::string message);
    InfoConfig(std::string message, UAction actionToAdOnHide);
    InfoConfig(std::string message, std::string title);
    InfoConfig(std::string message, std::string title, UAction actionToAdOnHide);
    InfoConfig(std::string message, UAction actionToAdOnHide, std::string title);
    // The given title replaces "Warning" only when one is given.
    InfoConfig(std::string message, std::optional<std::string> title,
               std::vector<ButtonTemplateConfig> buttons);
    InfoConfig(std::string message, std::vector<ButtonTemplateConfig> buttons);
};
