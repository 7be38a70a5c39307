/*
 * Finds a language by a linear scan that lower-cases both sides, so "EN" matches "en"; among
 * duplicates the first entry wins.
 */
#include "chat/LanguageSO.h"

#include "engine/base/TextUtil.h"

std::shared_ptr<engine::Sprite> LanguageSO::GetSpriteByName(const std::string& name) const {
    const std::string wanted = engine::text::toLower(name);
    for (const Language& language : languagesList)
        if (engine::text::toLower(language.name) == wanted) return language.sprite;
    return nullptr;
}

int LanguageSO::GetIndexByTag(const std::string& name) const {
    const std::string wanted = engine::text::toLower(name);
    for (size_t i = 0; i < languagesList.size(); ++i)
        if (engine::text::toLower(languagesList[i].name) == wanted) return static_cast<int>(i);
    // Also the result for an empty list, where 0 is not a valid index.
    return 0;
}
