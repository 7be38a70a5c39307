#pragma once
// The readable books in catalogue order, with an index by id for lookups (a home of a
// thousand books asks for books by id thousands of times while it fills its shelves). Every
// change goes through this class and drops the index, handing out books to change (mutable
// iteration) as well; the next lookup builds it again. A book found by id may be changed
// but keeps its id: a lookup of the old id notices a change, one of the new id may not.
#include "story/AvailableBookInfo.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class AvailableBookList {
  public:
    using Books = std::vector<AvailableBookInfo>;

    AvailableBookList() = default;
    AvailableBookList(Books books) : books_(std::move(books)) {}
    AvailableBookList& operator=(Books books) {
        books_ = std::move(books);
        unindex();
        return *this;
    }

    operator const Books&() const { return books_; }
    const Books& all() const { return books_; }

    // The first book with exactly that id, or null.
    AvailableBookInfo* find(const std::string& bookId);

    void push_back(AvailableBookInfo book) {
        books_.push_back(std::move(book));
        unindex();
    }
    void clear() {
        books_.clear();
        unindex();
    }

    bool empty() const { return books_.empty(); }
    std::size_t size() const { return books_.size(); }
    const AvailableBookInfo& front() const { return books_.front(); }
    const AvailableBookInfo& operator[](std::size_t i) const { return books_[i]; }
    Books::const_iterator begin() const { return books_.begin(); }
    Books::const_iterator end() const { return books_.end(); }
    Books::iterator begin() {
        unindex();
        return books_.begin();
    }
    Books::iterator end() {
        unindex();
        return books_.end();
    }

  private:
    void unindex() { indexed_ = false; }
    void reindex();

    Books books_;
    std::unordered_map<std::string, std::size_t> index_; // id -> first place
    bool indexed_ = false;
};
