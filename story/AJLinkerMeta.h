/*
 * Plain records filled or written through their Fields templates, which pass a visitor each stored
 * member together with its key. The book record hands over its character and location lists whole,
 * so a visitor must cope with vectors whose elements have a Fields of their own, as well as with
 * strings, numbers, switches and raw JSON. Nothing is checked or converted here: what the visitor
 * puts into a member is what readers of the record get.
 */
#pragma once
// "Bin/Meta.json": the book's description for the reader (characters, locations, chapter
// entry points, currencies and the switches of the reading screen).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// AtlasFileName is kept as one string, commas included, so code that needs the single names has to
// split it.
struct AJMetaCharacterData {
    std::string AID; // the Entity's flow id
    std::string DisplayName;
    std::string ClothesVariableName; // the cloth is the story variable "Clothes." + this
    std::string AtlasFileName;       // one or several names separated by ","
    std::string BaseNameInAtlas;     // "Main" marks the hero

    // Members go to the visitor as non-const lvalues, so the same listing can serve reading and
    // writing, but it can't be called on a const record. The quoted keys are the stored names:
    // renaming a member is harmless, while changing a key stops it matching existing data.
    template <class V> void Fields(V& v) {
        v("AID", AID);
        v("DisplayName", DisplayName);
        v("ClothesVariableName", ClothesVariableName);
        v("AtlasFileName", AtlasFileName);
        v("BaseNameInAtlas", BaseNameInAtlas);
    }
};

// ID starts at 0, so a record whose ID was never set looks the same as one numbered 0.
struct AJMetaLocationData {
    std::string AID; // the Location's flow id
    int ID = 0;      // the number a "Location.loc" statement names
    std::string DisplayName;
    std::string SpriteName;
    std::string SoundIdleName;

    template <class V> void Fields(V& v) {
        v("AID", AID);
        v("ID", ID);
        v("DisplayName", DisplayName);
        v("SpriteName", SpriteName);
        v("SoundIdleName", SoundIdleName);
    }
};

// Numbers and switches have initialisers and the strings and lists start empty, so a record is in
// a defined state before a visitor touches it.
struct AJLinkerMeta {
    std::string UniqueID;
    std::string SpritePrefix;
    // Held as raw JSON, so its shape doesn't matter to this struct; it is null until set.
    nlohmann::json Version; // bundle versions at export time; not read, kept as it is
    std::vector<std::string> ClothesSpriteNames;
    int UndefinedClothesFuncVariant = 0;
    bool ExceptionsWeaponLayer = false;
    bool StandartizedUI = false;
    std::string KarmaCurrency;
    bool FirstClothesIsWithHat = false;
    int UITextBlockFontSize = 0;
    int UIChoiceBlockFontSize = 0;
    int KarmaGoodBorder = 0;
    int KarmaBadBorder = 0;
    int KarmaTopLimit = 0;
    std::vector<int> UITextPlateLimits;
    bool UIPaintFirstLetterInRedException = false;
    int UITextPlateOffset = 0;
    bool UIOverridedTextColor = false;
    // The colour lists are vectors of no fixed length, empty by default, so check the size before
    // indexing.
    std::vector<int> UITextColor;
    std::vector<int> UIBlockedTextColor;
    std::vector<int> UIOutlineColor;
    std::vector<int> UIChNameTextColor;
    std::vector<int> UIResTextColor;
    bool MainHeroHasDifferentGenders = false;
    bool MainHeroHasSplittedHairSprite = false;
    bool ChooseGenderEnabled = false;
    bool WardrobeEnabled = false;
    int IntroLocation = 0;
    int CustomClothesCount = 0;
    int CustomHairCount = 0;
    std::vector<std::string> RacesList;
    std::vector<std::string> CurrenciesInOrderOfUI;
    std::vector<std::string> ChaptersEntryPoints;
    std::vector<AJMetaCharacterData> Characters;
    std::vector<AJMetaLocationData> Locations;

    // Not stored: whether the catalogue marks the book as drawn with full-height heroes.
    bool FullGrowthHeroes = false;

    // A new stored member needs a line here as well as its declaration, or it silently stays at
    // its default. FullGrowthHeroes is left out on purpose and keeps its value through a visit.
    template <class V> void Fields(V& v) {
        v("UniqueID", UniqueID);
        v("SpritePrefix", SpritePrefix);
        v("Version", Version);
        v("ClothesSpriteNames", ClothesSpriteNames);
        v("UndefinedClothesFuncVariant", UndefinedClothesFuncVariant);
        v("ExceptionsWeaponLayer", ExceptionsWeaponLayer);
        v("StandartizedUI", StandartizedUI);
        v("KarmaCurrency", KarmaCurrency);
        v("FirstClothesIsWithHat", FirstClothesIsWithHat);
        v("UITextBlockFontSize", UITextBlockFontSize);
        v("UIChoiceBlockFontSize", UIChoiceBlockFontSize);
        v("KarmaGoodBorder", KarmaGoodBorder);
        v("KarmaBadBorder", KarmaBadBorder);
        v("KarmaTopLimit", KarmaTopLimit);
        v("UITextPlateLimits", UITextPlateLimits);
        v("UIPaintFirstLetterInRedException", UIPaintFirstLetterInRedException);
        v("UITextPlateOffset", UITextPlateOffset);
        v("UIOverridedTextColor", UIOverridedTextColor);
        v("UITextColor", UITextColor);
        v("UIBlockedTextColor", UIBlockedTextColor);
        v("UIOutlineColor", UIOutlineColor);
        v("UIChNameTextColor", UIChNameTextColor);
        v("UIResTextColor", UIResTextColor);
        v("MainHeroHasDifferentGenders", MainHeroHasDifferentGenders);
        v("MainHeroHasSplittedHairSprite", MainHeroHasSplittedHairSprite);
        v("ChooseGenderEnabled", ChooseGenderEnabled);
        v("WardrobeEnabled", WardrobeEnabled);
        v("IntroLocation", IntroLocation);
        v("CustomClothesCount", CustomClothesCount);
        v("CustomHairCount", CustomHairCount);
        v("RacesList", RacesList);
        v("CurrenciesInOrderOfUI", CurrenciesInOrderOfUI);
        v("ChaptersEntryPoints", ChaptersEntryPoints);
        v("Characters", Characters);
        v("Locations", Locations);
    }
};
