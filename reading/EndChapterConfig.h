#pragma once
// What the end-of-chapter page is given: the reading session, the book, and whether the
// whole book (not just a chapter) has ended.
#include <string>

class BookController;

struct EndChapterConfig {
    BookController* bookController = nullptr;
    std::string bookID;
    bool isEndBook = false;

    EndChapterConfig() = default;
    EndChapterConfig(BookController* bookController, std::string bookID, bool isEndBook);
};
