/*
 * Finds books through a map from id to place, built at the first lookup and checked against the
 * book found.
 */
#include "story/AvailableBookList.h"

AvailableBookInfo* AvailableBookList::find(const std::string& bookId) {
    if (!indexed_) reindex();
    auto at = index_.find(bookId);
    if (at == index_.end()) return nullptr;
    if (books_[at->second].UID != bookId) { // its id was changed in place
        reindex();
        at = index_.find(bookId);
        if (at == index_.end()) return nullptr;
    }
    return &books_[at->second];
}

void AvailableBookList::reindex() {
    index_.clear();
    index_.reserve(books_.size());
    // try_emplace keeps the first place of a repeated id: A, B, A gives A place 0.
    for (std::size_t i = 0; i < books_.size(); ++i)
        index_.try_emplace(books_[i].UID, i);
    indexed_ = true;
}
