#pragma once
// The asset grid of a book ("Bin/AssetsByChapters.json"): per chapter, the characters and
// locations whose assets that chapter's bundle carries. The save keeps a copy per book.
#include <string>
#include <vector>

struct AJGridAssetChapterJSON {
    std::vector<std::string> CharactersIDs;
    std::vector<std::string> LocationsIDs;

    template <class V> void Fields(V& v) {
        v("CharactersIDs", CharactersIDs);
        v("LocationsIDs", LocationsIDs);
    }
};

struct AJGridAssetJSON {
    std::vector<AJGridAssetChapterJSON> Chapters; // entry 0 is chapter 1

    template <class V> void Fields(V& v) { v("Chapters", Chapters); }
};
