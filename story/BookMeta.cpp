/*
 * Keeps a book's meta with an index by character id that is built at the first lookup. Each change
 * of state drops the index and takes a new version from a counter shared by all metas.
 */
#include "story/BookMeta.h"

#include <atomic>
#include <utility>

namespace {
uint64_t nextMetaVersion() {
    static std::atomic<uint64_t> last{0};
    // Relaxed order is enough: the numbers must only be distinct, and they order no other memory.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

BookMeta::BookMeta() : version_(nextMetaVersion()) {}

// The index is left behind because its views and pointers lead into the other meta's characters.
BookMeta::BookMeta(const BookMeta& other) : meta_(other.meta_), version_(nextMetaVersion()) {}

BookMeta::BookMeta(BookMeta&& other) noexcept : meta_(std::move(other.meta_)), version_(nextMetaVersion()) {
    // The source's characters have moved away, so its index must go and its version must change.
    other.Edit();
}

BookMeta& BookMeta::operator=(const BookMeta& other) {
    if (this != &other) Set(other.meta_);
    return *this;
}

BookMeta& BookMeta::operator=(BookMeta&& other) noexcept {
    if (this != &other) {
        Set(std::move(other.meta_));
        other.Edit();
    }
    return *this;
}

void BookMeta::Set(AJLinkerMeta meta) {
    meta_ = std::move(meta);
    byAid_.clear();
    indexed_ = false;
    version_ = nextMetaVersion();
}

// The index is dropped at this call, not at the later write. After a Character lookup, call Edit
// again before changing more.
AJLinkerMeta& BookMeta::Edit() {
    byAid_.clear();
    indexed_ = false;
    version_ = nextMetaVersion();
    return meta_;
}

const AJMetaCharacterData* BookMeta::Character(std::string_view aid) const {
    // A flag, not a size comparison, because ids a, b, a index as two entries for three
    // characters.
    if (!indexed_) {
        byAid_.reserve(meta_.Characters.size());
        for (const AJMetaCharacterData& character : meta_.Characters)
            byAid_.try_emplace(character.AID, &character); // a repeated id keeps the first
        indexed_ = true;
    }
    auto it = byAid_.find(aid);
    return it == byAid_.end() ? nullptr : it->second;
}
