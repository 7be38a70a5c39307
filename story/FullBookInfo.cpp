/*
 * Answers each question from one or more of three sources: the catalogue in
 * ServerManager::JsonData, the available books reached through
 * ServerManager::GetAvailableBookInfo, and the save behind SLS. Tags, author and genre come from
 * the catalogue, covers and preview texts from the available book, and progress from the save
 * record. A book that its source does not hold gives a neutral answer (false, 0, null, empty text
 * or nullopt) instead of an error. The state kept here between calls is excludeFromSimilarBooks,
 * which grows with GetSimilarBooks.
 */
#include "story/FullBookInfo.h"

#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// nullopt stands for both an unavailable book and a missing key, while an entry that exists but is
// blank comes back as an empty string. GetPreviewText folds all three cases into "".
std::optional<std::string> descriptionEntry(const std::string& bookName, const std::string& key) {
    auto* book = ServerManager::GetAvailableBookInfo(bookName);
    if (!book) return std::nullopt;
    const auto& data = book->PreviewInfo.GetDescriptions().Data;
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    return it->second;
}

} // namespace

// The pointer leads into JsonData.Books itself, so use it at once and do not keep it across a
// change of the catalogue. The scan is linear and the first match wins.
const ServerBookData* FullBookInfo::catalogueBook(const std::string& bookName) {
    for (const auto& book : ServerManager::JsonData.Books)
        if (book.UniqueID == bookName) return &book;
    return nullptr;
}

bool FullBookInfo::IsFullGrowtHero(const std::string& bookName) {
    const auto* book = catalogueBook(bookName);
    return book && book->IsFullGrowthHero;
}

std::vector<AvailableBookInfo> FullBookInfo::AvailableBookInfos() {
    return ServerManager::AvailableBooks;
}

AvailableBookInfo* FullBookInfo::GetAvilableBookInfo(const std::string& bookName) {
    return ServerManager::GetAvailableBookInfo(bookName);
}

BookLoadData FullBookInfo::GetBookLoadData(const std::string& bookName) {
    // Without a save system the caller still gets a usable record, built for this id. It comes
    // back by value, so assigning to its fields does not alter the save.
    if (auto* sls = SLS::Instance()) return sls->GetBookData(bookName);
    return BookLoadData(bookName);
}

int FullBookInfo::GetCurrentChapter(const std::string& bookName) {
    auto* sls = SLS::Instance();
    return sls ? sls->GetCurrentChapterInBook(bookName) : 0;
}

bool FullBookInfo::IsNewChapterToStart(const std::string& bookName) {
    return GetBookLoadData(bookName).NextChapterToStart().has_value();
}

int FullBookInfo::GetAvailableChapters(const std::string& bookName) {
    const auto* book = ServerManager::GetAvailableBookInfo(bookName);
    return book ? book->Profile.GetAvailableChaptersCount(StoryContentLinks::Current().VipState()) : 0;
}

bool FullBookInfo::IsLastAvailableChapter(const std::string& bookName) {
    // An exact comparison, not "at least". A book that is not available has a count of 0, so with
    // a current chapter of 0 the answer is true.
    return GetAvailableChapters(bookName) == GetCurrentChapter(bookName);
}

std::string FullBookInfo::GetCurrentChapterAndTotal(const std::string& bookName) {
    const auto record = GetBookLoadData(bookName);
    // Index 1 holds the finished count and index 0 the started one. A shorter record counts as
    // nothing finished; {4, 3} with 10 chapters available gives "3/10".
    const int finished =
        record.StartedAndFinishedChapters.size() >= 2 ? record.StartedAndFinishedChapters[1] : 0;
    return std::to_string(finished) + "/" + std::to_string(GetAvailableChapters(bookName));
}

SpritePtr FullBookInfo::GetPreviewCover(const std::string& bookName) {
    auto* book = ServerManager::GetAvailableBookInfo(bookName);
    return book ? book->PreviewInfo.GetPreviewCover() : nullptr;
}

SpritePtr FullBookInfo::GetCoverLogoSprite(const std::string& bookName) {
    auto* book = ServerManager::GetAvailableBookInfo(bookName);
    return book ? book->PreviewInfo.GetCoverLogo(StoryContentLinks::Current().CurrentLanguageName())
                : nullptr;
}

SpritePtr FullBookInfo::GetLoadingCover(const std::string& bookName) {
    auto* book = ServerManager::GetAvailableBookInfo(bookName);
    // Two steps down: a book without its own loading cover shows the preview cover, and an
    // unavailable book ends up with null from GetPreviewCover.
    if (book)
        if (auto cover = book->PreviewInfo.GetLoadingCover()) return cover;
    return GetPreviewCover(bookName);
}

std::string FullBookInfo::GetPreviewText(const std::string& bookName, const std::string& entry) {
    AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(bookName);
    if (!book) return std::string();
    const auto& texts = book->PreviewInfo.GetDescriptions().Data;
    auto it = texts.find(entry);
    return it == texts.end() ? std::string() : it->second;
}

std::optional<std::string> FullBookInfo::GetLocalizedBookName(const std::string& bookName) {
    return descriptionEntry(bookName, "BookName");
}

std::optional<std::string> FullBookInfo::GetLocalizedBookDescription(const std::string& bookName) {
    return descriptionEntry(bookName, "BookDescription");
}

bool FullBookInfo::IsDate(const std::string& bookName) {
    const auto* book = ServerManager::GetAvailableBookInfo(bookName);
    return book && book->DatingCategory.IsDating;
}

bool FullBookInfo::IsNew(const std::string& bookName) {
    const auto* book = ServerManager::GetAvailableBookInfo(bookName);
    return book && book->IsNew;
}

ReadingProgress FullBookInfo::GetReadingProgress(const std::string& bookName) {
    return GetBookLoadData(bookName).readingProgress;
}

bool FullBookInfo::WasBookFinishedOrReadToLimit(const std::string& bookID) {
    const auto record = GetBookLoadData(bookID);
    const int finished =
        record.StartedAndFinishedChapters.size() >= 2 ? record.StartedAndFinishedChapters[1] : 0;
    // A book outside the available list has a limit of 0, so with no finished chapters it also
    // answers true (0 == 0). GetSimilarBooks thereby leaves such books out.
    return record.IsFinished || finished == GetAvailableChapters(bookID);
}

std::vector<std::string> FullBookInfo::GetSimilarBooks(const std::string& bookName) {
    if (!excludeFromSimilarBooks) excludeFromSimilarBooks.emplace();
    // Added before the catalogue check, so even an unknown id is remembered. This keeps the book
    // out of its own suggestions and out of later ones: after asking about A and then B, the list
    // for B cannot hold A.
    if (!contains(*excludeFromSimilarBooks, bookName)) excludeFromSimilarBooks->push_back(bookName);
    const auto* asked = catalogueBook(bookName);
    if (!asked) return {};

    // Ids may repeat here when several genres list the same book; the list is only searched, so
    // repeats do no harm.
    std::vector<std::string> shelved;
    for (const auto& genre : ServerManager::JsonData.Genres)
        shelved.insert(shelved.end(), genre.Books.begin(), genre.Books.end());

    std::vector<std::string> similar;
    for (const auto& book : ServerManager::JsonData.Books) {
        if (contains(*excludeFromSimilarBooks, book.UniqueID)) continue;
        // One common tag is enough. When the asked book has no tags, nothing passes and the result
        // is empty.
        const bool sharesTag = std::any_of(book.Tags.begin(), book.Tags.end(), [&](const std::string& tag) {
            return contains(asked->Tags, tag);
        });
        if (!sharesTag || WasBookFinishedOrReadToLimit(book.UniqueID)) continue;
        // A shelf entry holding the id as part of a longer id counts as well.
        const bool onShelf = std::any_of(shelved.begin(), shelved.end(), [&](const std::string& entry) {
            // An entry "Story12" therefore also puts the id "Story1" on a shelf.
            return entry.find(book.UniqueID) != std::string::npos;
        });
        if (!onShelf) continue;
        // The gender type matters only when the asked book is a dating one; then every candidate
        // is compared, dating or not.
        if (asked->DatingCategory.IsDating &&
            book.DatingCategory.GenderType != asked->DatingCategory.GenderType)
            continue;
        // Suggestions keep the catalogue's order; there is no ranking by the number of shared
        // tags.
        similar.push_back(book.UniqueID);
    }
    return similar;
}

std::string FullBookInfo::GetTags(const std::string& bookName) {
    const auto* book = catalogueBook(bookName);
    if (!book) return "";
    std::string text;
    for (const std::string& tag : book->Tags) {
        // One left-to-right pass, so a "tag_" formed by a removal stays.
        std::string shown;
        // "tag_tag_love" becomes "love", but "tatag_g_x" becomes "tag_x", since text already
        // copied is not looked at again. Near the end compare sees fewer than four characters and
        // simply does not match.
        for (size_t at = 0; at < tag.size();) {
            if (tag.compare(at, 4, "tag_") == 0)
                at += 4;
            else
                shown += tag[at++];
        }
        // The separator follows the last tag too: "tag_love" and "drama" give "#love #drama ".
        text += "#" + shown + " ";
    }
    return text;
}

std::string FullBookInfo::GetAuther(const std::string& bookName) {
    const auto* book = catalogueBook(bookName);
    if (!book) return "";
    // Only the exact tag "ru" selects the Russian name; every other language gets the English one.
    return StoryContentLinks::Current().CurrentLanguageTag() == "ru" ? book->AutherName.NameRu
                                                                     : book->AutherName.NameEn;
}

std::optional<ServerGenreData> FullBookInfo::GetServerGenreDataFor(const std::string& bookName) {
    // A genre with "Recommended" anywhere in its ID is passed over, so a book listed only there
    // has no genre. Among the others the first in catalogue order wins, and the caller receives a
    // copy.
    for (const auto& genre : ServerManager::JsonData.Genres)
        if (genre.ID.find("Recommended") == std::string::npos && contains(genre.Books, bookName))
            return genre;
    return std::nullopt;
}

std::optional<std::string> FullBookInfo::GetLastOpenedBook() {
    const auto* data = SLS::Data();
    // The emptiness test must come before back(), which is undefined on an empty list.
    if (!data || !data->Stats || data->Stats->OpenedBooks.empty()) return std::nullopt;
    const std::string& last = data->Stats->OpenedBooks.back();
    // A last book that has left the catalogue gives nullopt; earlier opened books are not tried in
    // its place.
    if (!catalogueBook(last)) return std::nullopt;
    return last;
}
