#pragma once
// The languages a chat story can be written in, each with its flag picture.
#include "engine/ui/Texture.h"

#include <memory>
#include <string>
#include <vector>

struct LanguageSO {
    struct Language {
        std::string name; // as stored in a story's `language`
        std::shared_ptr<engine::Sprite> sprite;
    };

    std::vector<Language> languagesList;

    // Names compare lower-cased; none when no entry matches.
    std::shared_ptr<engine::Sprite> GetSpriteByName(const std::string& name) const;
    // 0 when no entry matches (the same as the first entry).
    int GetIndexByTag(const std::string& name) const;
};
