#pragma once
// Reading a book's files into their records, the questions about a book that only its meta
// file answers, and a plain holder of read files for the flow player.
#include "engine/base/Result.h"
#include "story/AJLinkerMeta.h"
#include "story/AssetsByChaptersRecords.h"
#include "story/BookFileRecords.h"
#include "story/StorySeams.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keys matched without regard to letter case, unknown keys ignored, missing ones empty.
engine::Result<AJLinkerMeta> ReadBookMeta(std::string_view text);
engine::Result<AJLinkerOutputBase> ReadBookBase(std::string_view text);
engine::Result<AJLinkerOutputChapterFlow> ReadChapterFlow(std::string_view text);
engine::Result<AJLocalizInJSONFile> ReadBookStrings(std::string_view text);
engine::Result<AJGridAssetJSON> ReadAssetGrid(std::string_view text);

// "Currency.Keys", "Currency.Premium", then the meta's currencies capitalised; when the
// meta list starts with "keys" its first two names are the two already listed.
std::vector<std::string> GetBookCurrenciesVars(const AJLinkerMeta& meta);
// The AID of the meta location at 1-based "IntroLocation"; 0 or less means 16. None when
// the book has no location at that place.
std::optional<std::string> GetIntroLocationAID(const AJLinkerMeta& meta);

// Successors of a flow object as the flow player follows them: a container's input pin 0,
// any other object's output pin 0.
std::vector<std::string> SuccessorIds(const AJObj& object);

// The files of one book and chapter, read and held as the content access would hold them.
class BookContentFiles : public IBookContent, public IBookStrings {
  public:
    AJLinkerOutputBase Base;
    AJLinkerOutputChapterFlow ChapterFlow;
    AJLocalizInJSONFile SharedStrings;
    AJLocalizInJSONFile ChapterStrings;

    const AJLinkerOutputBase& GetBaseJSONFile() const override { return Base; }
    const AJLinkerOutputChapterFlow& GetChapterFlowJSONFile() const override { return ChapterFlow; }
    const std::string& GetBookLocalizString(std::string_view key) const override;
    uint64_t BookStringsVersion() const override;
};
