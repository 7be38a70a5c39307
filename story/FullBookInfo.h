#pragma once
// The small questions the menus, loading screens and reading screen ask about a book by its
// id, answered from the catalogue, the readable books and the player's save. A book is
// available when it is among the readable books (ServerManager::AvailableBooks).
#include "foundation/BookLoadData.h"
#include "story/AvailableBookInfo.h"
#include "story/BundleAssets.h"

#include <optional>
#include <string>
#include <vector>

class FullBookInfo {
  public:
    // Every book asked about by GetSimilarBooks, for the rest of the process.
    static inline std::optional<std::vector<std::string>> excludeFromSimilarBooks;

    static bool IsFullGrowtHero(const std::string& bookName);
    static std::vector<AvailableBookInfo> AvailableBookInfos();
    static AvailableBookInfo* GetAvilableBookInfo(const std::string& bookName);
    // The saved record, or a new empty one that is not added to the save.
    static BookLoadData GetBookLoadData(const std::string& bookName);
    static int GetCurrentChapter(const std::string& bookName);
    static bool IsNewChapterToStart(const std::string& bookName);
    // 0 when not available; else the release's count for the player's VIP state.
    static int GetAvailableChapters(const std::string& bookName);
    static bool IsLastAvailableChapter(const std::string& bookName);
    // "{finished}/{available}"
    static std::string GetCurrentChapterAndTotal(const std::string& bookName);
    static SpritePtr GetPreviewCover(const std::string& bookName);
    static SpritePtr GetCoverLogoSprite(const std::string& bookName);
    static SpritePtr GetLoadingCover(const std::string& bookName);
    // An entry of the book's preview texts ("BookChapter3"); "" when there is none.
    static std::string GetPreviewText(const std::string& bookName, const std::string& entry);
    static std::optional<std::string> GetLocalizedBookName(const std::string& bookName);
    static std::optional<std::string> GetLocalizedBookDescription(const std::string& bookName);
    static bool IsDate(const std::string& bookName);
    static bool IsNew(const std::string& bookName);
    static ReadingProgress GetReadingProgress(const std::string& bookName);
    static std::vector<std::string> GetSimilarBooks(const std::string& bookName);
    static bool WasBookFinishedOrReadToLimit(const std::string& bookID);
    // "#tag " per tag, "tag_" removed; "" for a book without tags or not in the catalogue.
    static std::string GetTags(const std::string& bookName);
    static std::string GetAuther(const std::string& bookName);
    static std::optional<ServerGenreData> GetServerGenreDataFor(const std::string& bookName);
    static std::optional<std::string> GetLastOpenedBook();

  private:
    static const ServerBookData* catalogueBook(const std::string& bookName);
};
