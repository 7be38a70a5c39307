#pragma once
// Turning the downloaded catalogue into the books the player can read: restricted books
// leave the catalogue, each remaining book gets its language and release chosen, and
// books that cannot be read at all leave it too, with a log line each.
#include "story/AvailableBookInfo.h"
#include "story/ServerStoriesJSONData.h"

#include <string>
#include <string_view>
#include <vector>

// Removes from `record.Books` every book restricted in `currentTag`, every book whose id or
// chosen versions are not safe names (see IsSafeContentName; an empty version is allowed),
// and every book without an available translation; returns the rest in catalogue order.
// The shelves in `record.Genres` are left as they are.
std::vector<AvailableBookInfo> BuildAvailableBooks(ServerStoriesJSONData& record,
                                                   const std::string& currentTag);
// The "UniqueID" of one book record's text, for the log of a dropped book.
std::string BookIdOf(std::string_view recordText);
