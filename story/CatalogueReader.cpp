/*
 * Parses the catalogue text into a record, then narrows the record's books to those that can be
 * offered in one language. A single bad book entry is skipped and logged, while an error in the
 * document as a whole fails the read. BuildAvailableBooks then works on that record in place, so
 * the record and the returned list describe the same books.
 */
#include "story/CatalogueReader.h"

#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "story/BundleNames.h"

#include <algorithm>

engine::Result<ServerStoriesJSONData> ReadServerStoriesJSONData(std::string_view text) {
    if (text.empty()) return engine::fail("empty catalogue");
    ServerStoriesJSONData record;
    engine::json::ReadOptions options;
    // Key names must match in case, and a key given twice in one object is an error, not a silent
    // choice between two values.
    options.ignoreCase = false;
    options.refuseDuplicateKeys = true;
    if (auto read = engine::json::read(text, record, options); !read) return engine::fail(read.error());
    // The id is read again from the entry's raw text, since no finished book exists for it. An
    // entry with index 3 is logged as "Books[3]." followed by the reader's error.
    for (const auto& skipped : record.Books.skipped)
        engine::log::warning("catalogue book \"" + BookIdOf(skipped.raw) + "\" is dropped: Books[" +
                             std::to_string(skipped.index) + "]." + skipped.error);
    return record;
}

namespace {

// Declares just the id, so a record refused for a bad value in another field can still be named in
// the log.
struct IdOnly {
    std::string UniqueID;
    template <class V> void Fields(V& v) { v("UniqueID", UniqueID); }
};

} // namespace

std::string BookIdOf(std::string_view recordText) {
    IdOnly id;
    engine::json::ReadOptions options;
    options.ignoreCase = false;
    if (!engine::json::read(recordText, id, options)) return "(no readable id)";
    // Keeps a log line short: an id of 200 bytes is cut to 128 plus "...", 131 in all.
    return id.UniqueID.size() > 128 ? id.UniqueID.substr(0, 128) + "..." : id.UniqueID;
}

namespace {

// Codes are compared exactly, so "EN" in the list does not restrict "en".
bool isRestricted(const ServerBookData& book, const std::string& tag) {
    const auto& codes = book.RestrictedLanguageCodes;
    return std::find(codes.begin(), codes.end(), tag) != codes.end();
}

bool safeVersion(const std::string& version) {
    return version.empty() || IsSafeContentName(version);
}

// Why a book cannot be offered, or empty when it can; chooses its language and release.
std::string unusableReason(ServerBookData& book, const std::string& tag) {
    if (!IsSafeContentName(book.UniqueID)) return "its id is not a safe name";
    // This call also fills MaxAvailableChaptersBundle, so it must come before the version checks;
    // until then the field holds only what the document gave.
    if (!book.GetBundleInfoWithMaxChaptersForLanguage(tag)) return "it has no available translation";
    const auto& release = book.MaxAvailableChaptersBundle;
    if (!safeVersion(release.BinVersion) || !safeVersion(release.BaseResourcesVersion) ||
        !safeVersion(release.PreviewVersion))
        return "a version of its release is not a safe name";
    return "";
}

} // namespace

std::vector<AvailableBookInfo> BuildAvailableBooks(ServerStoriesJSONData& record,
                                                   const std::string& currentTag) {
    std::vector<ServerBookData> kept;
    std::vector<AvailableBookInfo> available;
    for (auto& book : record.Books) {
        // A restricted book is left out without a log line, as that is a normal case and not a
        // defect in its data.
        if (isRestricted(book, currentTag)) continue;
        if (auto reason = unusableReason(book, currentTag); !reason.empty()) {
            engine::log::warning("catalogue book \"" + book.UniqueID + "\" is dropped: " + reason);
            continue;
        }
        // The entry must be built before the next line moves the book away, or it would be made
        // from an emptied record.
        available.emplace_back(book);
        kept.push_back(std::move(book));
    }
    // Until here the record still holds the dropped books and the moved-from ones. Afterwards its
    // books match `available` index for index.
    record.Books = std::move(kept);
    return available;
}
