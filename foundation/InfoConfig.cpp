/*
 * Builds pop-up configs by delegation: the message-only constructor looks up the localised title,
 * and the others run it first, directly or through another, then overwrite what they were given.
 */
#include "foundation/InfoConfig.h"

#include "foundation/Localiz.h"

InfoConfig::InfoConfig(std::string message) : title(Localiz::G("Warning")), message(std::move(message)) {}

InfoConfig::InfoConfig(std::string message, UAction actionToAdOnHide) : InfoConfig(std::move(message)) {
    // The parameter hides the member of the same name, hence this->.
    this->actionToAdOnHide = std::move(actionToAdOnHide);
}

InfoConfig::InfoConfig(std::string message, std::string title) : InfoConfig(std::move(message)) {
    this->title = std::move(title);
}

InfoConfig::InfoConfig(std::string message, std::string title, UAction actionToAdOnHide)
    : InfoConfig(std::move(message), std::move(title)) {
    this->actionToAdOnHide = std::move(actionToAdOnHide);
}

InfoConfig::InfoConfig(std::string message, UAction actionToAdOnHide, std::string title)
    : InfoConfig(std::move(message), std::move(title), std::move(actionToAdOnHide)) {}

InfoConfig::InfoConfig(std::string message, std::optional<std::string> title,
                       std::vector<ButtonTemplateConfig> buttons)
    : InfoConfig(std::move(message)) {
    // Tests the parameter: nullopt keeps the localised title, while an empty string counts as
    // given and replaces it.
    if (title) this->title = std::move(title);
    buttonTemplateConfig = std::move(buttons);
}

InfoConfig::InfoConfig(std::string message, std::vector<ButtonTemplateConfig> buttons)
    : InfoConfig(std::move(message)) {
    buttonTemplateConfig = std::move(buttons);
}
