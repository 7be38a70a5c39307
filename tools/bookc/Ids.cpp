/*
 * Derives ids by hashing the book id or an owner's id together with names and content, so equal
 * input gives equal ids. For repeated signatures the order of the requests counts too.
 */
#include "tools/bookc/Ids.h"

#include <cstdio>

namespace bookc {

uint64_t hash64(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hexId(uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llX", static_cast<unsigned long long>(value));
    return buffer;
}

std::string IdMaker::technicalName(const std::string& prefix, const std::string& signature) {
    std::string key = prefix + "|" + signature;
    // The first request for a key hashes occurrence 0, the next one for the same key 1.
    int occurrence = occurrences_[key]++;
    uint64_t h = hash64(bookId_ + "|" + key + "|" + std::to_string(occurrence));
    char buffer[24];
    // Both halves of the hash are folded into 32 bits, which fills the eight digits.
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>((h >> 32) ^ (h & 0xffffffffu)));
    return prefix + "_" + buffer;
}

std::string IdMaker::idFor(const std::string& technicalName) const {
    // The high byte is fixed so ids read like the export's object ids.
    uint64_t h = hash64("id|" + bookId_ + "|" + technicalName);
    return hexId((h & 0x0000ffffffffffffull) | 0x0100000000000000ull);
}

std::string IdMaker::pinId(const std::string& ownerId, const std::string& pin) {
    // The high byte 02 keeps pin ids apart from the 01 of idFor().
    return hexId((hash64(ownerId + ":" + pin) & 0x0000ffffffffffffull) | 0x0200000000000000ull);
}

} // namespace bookc
