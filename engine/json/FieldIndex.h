#pragma once
// Finds a record's field by JSON key: the expected next field first (files are usually in
// declared order), then an exact match, then a case-folded one. Built once per record type.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::json::detail {

class FieldIndex {
  public:
    explicit FieldIndex(std::vector<std::string_view> names);
    // The maps hold views into folded_, so the index stays where it was built.
    FieldIndex(const FieldIndex&) = delete;
    FieldIndex& operator=(const FieldIndex&) = delete;

    // Index of the field for `key`, or -1. `hint` is the index tried first; it is nearly
    // always the one, so that test stays inline and compares short keys without a call.
    int find(std::string_view key, size_t hint, bool ignoreCase) const {
        if (hint < names_.size() && sameText(names_[hint], key)) return static_cast<int>(hint);
        return findElsewhere(key, ignoreCase);
    }
    size_t size() const { return names_.size(); }
    std::string_view name(size_t i) const { return names_[i]; }
    // The name as a key is written without escapes (empty for a name that needs them), for
    // the parser to match in place.
    std::string_view plainName(size_t i) const { return i < plain_.size() ? plain_[i] : std::string_view(); }

  private:
    static bool sameText(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    int findElsewhere(std::string_view key, bool ignoreCase) const;

    std::vector<std::string_view> names_;
    std::vector<std::string_view> plain_;
    std::vector<std::string> folded_;
    std::unordered_map<std::string_view, int> exact_;
    std::unordered_map<std::string_view, int> foldedIndex_;
};

// Lower-cases a key for case-insensitive matching (ASCII fast path, Unicode-aware beyond).
void foldKey(std::string_view key, std::string& out);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace engine::json::detail
