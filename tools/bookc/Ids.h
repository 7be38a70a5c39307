#pragma once
// Stable ids for flow objects. Ids and technical names come from what an object is (its
// chapter, kind and content), not from where it stands, so recompiling a source, or
// editing another part of it, keeps them: saves and paid choices refer to them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace bookc {

uint64_t hash64(std::string_view text); // FNV-1a

// "0x" and 16 upper-case hex digits.
std::string hexId(uint64_t value);

// Hands out technical names ("DFr_1A569BB3") and ids ("0x...") for one book. The same
// signature asked for twice gets a second, different name (its occurrence is counted),
// so identical lines in one chapter stay distinct.
class IdMaker {
  public:
    explicit IdMaker(std::string bookId) : bookId_(std::move(bookId)) {}

    std::string technicalName(const std::string& prefix, const std::string& signature);
    std::string idFor(const std::string& technicalName) const;
    static std::string pinId(const std::string& ownerId, const std::string& pin);

  private:
    std::string bookId_;
    std::map<std::string, int> occurrences_;
};

} // namespace bookc
