#include "story/BookMeta.h"

#include <utility>

void BookMeta::Set(AJLinkerMeta meta) {
    meta_ = std::move(meta);
    byAid_.clear();
    indexed_ = false;
}

AJLinkerMeta& BookMeta::Edit() {
    byAid_.clear();
    indexed_ = false;
    return meta_;
}

const AJMetaCharacterData* BookMeta::Character(std::string_view aid) const {
    if (!indexed_) {
        byAid_.reserve(meta_.Characters.size());
        for (const AJMetaCharacterData& character : meta_.Characters)
            byAid_.try_emplace(character.AID, &character); // a repeated id keeps the first
        indexed_ = true;
    }
    auto it = byAid_.find(aid);
    return it == byAid_.end() ? nullptr : it->second;
}
