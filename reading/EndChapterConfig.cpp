/*
 * Builds the page's input, moving the by-value book id into place.
 */
#include "reading/EndChapterConfig.h"

#include <utility>

EndChapterConfig::EndChapterConfig(BookController* bookController, std::string bookID, bool isEndBook)
    : bookController(bookController), bookID(std::move(bookID)), isEndBook(isEndBook) {}
