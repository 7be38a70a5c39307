#pragma once
// A book's meta with its characters found by id: the reading session asks for the speaker
// of every line. The meta changes only through Set or Edit, so the index cannot miss a
// change: Edit drops it and the next lookup makes it again.
#include "story/AJLinkerMeta.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

class BookMeta {
  public:
    BookMeta();
    // A copy or a move is a meta of its own: its index is made from its own characters and
    // it has a version of its own.
    BookMeta(const BookMeta& other);
    BookMeta(BookMeta&& other) noexcept;
    BookMeta& operator=(const BookMeta& other);
    BookMeta& operator=(BookMeta&& other) noexcept;

    const AJLinkerMeta& Get() const { return meta_; }
    void Set(AJLinkerMeta meta);
    // The meta to change in place.
    AJLinkerMeta& Edit();

    // The first character with this id, as a walk of the list finds it; null when none.
    const AJMetaCharacterData* Character(std::string_view aid) const;

    // Moves with every Set or Edit and is never the same for two metas, so that what was
    // kept from one state (a line's speaker) can tell it is stale. Never 0.
    uint64_t Version() const { return version_; }

  private:
    AJLinkerMeta meta_;
    // Views of the characters' own ids: valid until the meta changes, when it is dropped.
    mutable std::unordered_map<std::string_view, const AJMetaCharacterData*> byAid_;
    mutable bool indexed_ = false;
    uint64_t version_;
};
