// Key lookup for the record reader.
#include "engine/json/FieldIndex.h"

#include "engine/base/TextUtil.h"

namespace engine::json::detail {

namespace {

constexpr size_t LinearLimit = 8; // below this a scan beats hashing

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Written as a JSON key, the name is its own text.
bool isPlain(std::string_view s) {
    for (char c : s)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

} // namespace

void foldKey(std::string_view key, std::string& out) {
    if (isAscii(key)) {
        out.resize(key.size());
        for (size_t i = 0; i < key.size(); ++i)
            out[i] = lowerAscii(key[i]);
    } else {
        out = text::toLower(key);
    }
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
        return true;
    }
    return text::equalsIgnoreCase(a, b);
}

FieldIndex::FieldIndex(std::vector<std::string_view> names) : names_(std::move(names)) {
    folded_.resize(names_.size());
    plain_.resize(names_.size());
    for (size_t i = 0; i < names_.size(); ++i) {
        foldKey(names_[i], folded_[i]);
        if (isPlain(names_[i])) plain_[i] = names_[i];
    }
    if (names_.size() >= LinearLimit) {
        // The first declaration of a name wins, exactly as in the linear scan.
        for (size_t i = 0; i < names_.size(); ++i) {
            exact_.emplace(names_[i], static_cast<int>(i));
            foldedIndex_.emplace(folded_[i], static_cast<int>(i));
        }
    }
}

int FieldIndex::findElsewhere(std::string_view key, bool ignoreCase) const {
    if (names_.size() < LinearLimit) {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == key) return static_cast<int>(i);
        if (ignoreCase)
            for (size_t i = 0; i < names_.size(); ++i)
                if (equalsIgnoreCase(key, folded_[i])) return static_cast<int>(i);
        return -1;
    }
    if (const auto it = exact_.find(key); it != exact_.end()) return it->second;
    if (!ignoreCase) return -1;
    thread_local std::string folded;
    foldKey(key, folded);
    if (const auto it = foldedIndex_.find(folded); it != foldedIndex_.end()) return it->second;
    return -1;
}

} // namespace engine::json::detail
