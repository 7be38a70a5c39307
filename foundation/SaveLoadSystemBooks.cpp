// The save system's per-book queries and changes, recent books and tutorial flag.
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

BookLoadData SaveLoadSystem::GetBookData(const std::string& id) const {
    // The first record with a matching ID wins. It is returned by value, so edits to the result
    // never reach the save.
    for (const auto& book : Data.Books)
        if (book.ID == id) return book;
    return BookLoadData(id);
}

// The pointer aims into Data.Books, so adding a book (SetBookData) or erasing one (RemoveBookData)
// can leave it dangling. Look it up again after either.
BookLoadData* SaveLoadSystem::FindBookData(const std::string& id) {
    for (auto& book : Data.Books)
        if (book.ID == id) return &book;
    return nullptr;
}

// The match uses `id`, but the record is stored with its own ID field. The two must agree, or
// later lookups by `id` miss it.
void SaveLoadSystem::SetBookData(const std::string& id, const BookLoadData& data) {
    if (links_.edition.SeparateVersion_WithoutTicketsMode) return;
    if (BookLoadData* stored = FindBookData(id))
        *stored = data;
    else
        Data.Books.push_back(data);
    Save(false);
}

void SaveLoadSystem::RemoveBookData(const std::string& id) {
    auto it =
        std::find_if(Data.Books.begin(), Data.Books.end(), [&](const BookLoadData& b) { return b.ID == id; });
    if (it != Data.Books.end()) Data.Books.erase(it);
    Save(false);
}

void SaveLoadSystem::AddThisBookToRecent(const std::string& id) {
    // Erasing first keeps each id once: a, b, c with c added becomes c, a, b. Nothing is saved
    // here; the caller does that.
    std::erase(Data.RecentBooks, id);
    Data.RecentBooks.insert(Data.RecentBooks.begin(), id);
}

std::vector<std::string> SaveLoadSystem::GetRecentBookIds() const {
    std::vector<std::string> ids;
    for (const auto& id : Data.RecentBooks)
        if (!GetBookData(id).IsFinished) ids.push_back(id);
    return ids;
}

bool SaveLoadSystem::IsBookFinished(const std::string& id) const {
    return GetBookData(id).IsFinished;
}

bool SaveLoadSystem::IsBookInPause(const std::string& id) const {
    BookLoadData book = GetBookData(id);
    return !book.IsFinished && !book.Snapshots.empty();
}

int SaveLoadSystem::GetCurrentChapterInBook(const std::string& id) const {
    BookLoadData book = GetBookData(id);
    const StorySnapshot* snapshot = book.GetSnapshot(ESnapshotType::LastDialogPhrase);
    // Without a LastDialogPhrase snapshot the book counts as being at chapter index 0.
    return snapshot ? snapshot->CurrentChapterIndex : 0;
}

void SaveLoadSystem::StartTutorial(const std::string& bookId) {
    // Holds the book's id, not a boolean.
    Data.IsTutorialActive = bookId;
    Save(false);
}

void SaveLoadSystem::FinishTutorial() {
    Data.IsTutorialActive = "";
    Save(false);
}

void SaveLoadSystem::UpdateSettings(const SettingsData& settings) {
    Data.Settings = settings;
    Save(false);
}
