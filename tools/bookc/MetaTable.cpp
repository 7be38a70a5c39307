/*
 * Holds the fixed table of meta keys and turns values into JSON of a key's type. metaKeys supplies
 * the table, findMetaKey looks a name up in it, and the type found there tells the two converters
 * what to accept. readMetaValue starts from written text, metaValueFromJson from a value that is
 * already JSON. Both answer nullopt on a mismatch, so the fallback is not applied here.
 */
#include "tools/bookc/MetaTable.h"

#include "tools/bookc/TextUtil.h"

namespace bookc {

using json = nlohmann::ordered_json;

// Built on the first call and kept for the life of the program, so references and pointers into it
// stay valid. The order of the entries is the key order of the meta file; a new key has to go in
// at its proper place.
const std::vector<MetaKey>& metaKeys() {
    static const std::vector<MetaKey> keys = {
        {"UniqueID", MetaType::Computed, ""},
        {"SpritePrefix", MetaType::Text, ""},
        {"Version", MetaType::Computed, nullptr},
        {"ClothesSpriteNames", MetaType::TextList, json::array()},
        {"UndefinedClothesFuncVariant", MetaType::Int, 0},
        {"ExceptionsWeaponLayer", MetaType::Bool, false},
        {"StandartizedUI", MetaType::Bool, false},
        {"KarmaCurrency", MetaType::Text, "-"},
        {"FirstClothesIsWithHat", MetaType::Bool, false},
        {"UITextBlockFontSize", MetaType::Int, 28},
        {"UIChoiceBlockFontSize", MetaType::Int, 26},
        {"KarmaGoodBorder", MetaType::Int, 0},
        {"KarmaBadBorder", MetaType::Int, 0},
        {"KarmaTopLimit", MetaType::Int, 0},
        {"UITextPlateLimits", MetaType::IntList, json::array({50, 100, 150})},
        {"UIPaintFirstLetterInRedException", MetaType::Bool, false},
        {"UITextPlateOffset", MetaType::Int, 20},
        {"UIOverridedTextColor", MetaType::Bool, false},
        {"UITextColor", MetaType::IntList, json::array()},
        {"UIBlockedTextColor", MetaType::IntList, json::array()},
        {"UIOutlineColor", MetaType::IntList, json::array()},
        {"UIChNameTextColor", MetaType::IntList, json::array()},
        {"UIResTextColor", MetaType::IntList, json::array()},
        {"MainHeroHasDifferentGenders", MetaType::Bool, false},
        {"MainHeroHasSplittedHairSprite", MetaType::Bool, false},
        {"ChooseGenderEnabled", MetaType::Bool, false},
        {"WardrobeEnabled", MetaType::Bool, false},
        {"IntroLocation", MetaType::Int, 1},
        {"CustomClothesCount", MetaType::Int, 0},
        {"CustomHairCount", MetaType::Int, 0},
        {"RacesList", MetaType::TextList, json::array()},
        {"CurrenciesInOrderOfUI", MetaType::TextList, json::array({"keys", "premium"})},
        {"ChaptersEntryPoints", MetaType::Computed, json::array()},
        {"Characters", MetaType::Computed, json::array()},
        {"Locations", MetaType::Computed, json::array()},
    };
    return keys;
}

// The comparison is exact and case-sensitive. The pointer refers into the static table, so the
// caller must not free it; null means the name is not a meta key.
const MetaKey* findMetaKey(const std::string& key) {
    for (auto& k : metaKeys())
        if (key == k.key) return &k;
    return nullptr;
}

// Text is taken as it stands, and a Bool must be exactly "true" or "false", so "True" or "1" gives
// nullopt.
std::optional<json> readMetaValue(MetaType type, const std::string& raw) {
    switch (type) {
    case MetaType::Text:
        return json(raw);
    case MetaType::Int:
        if (auto n = parseInt(raw)) return json(*n);
        return std::nullopt;
    case MetaType::Bool:
        if (raw == "true") return json(true);
        if (raw == "false") return json(false);
        return std::nullopt;
    case MetaType::TextList: {
        json list = json::array();
        // Answered before the split, so an empty value is an empty list and not a list holding one
        // empty piece.
        if (raw.empty()) return list;
        for (auto& piece : split(raw, ','))
            list.push_back(piece);
        return list;
    }
    case MetaType::IntList: {
        json list = json::array();
        if (raw.empty()) return list;
        for (auto& piece : split(raw, ',')) {
            auto n = parseInt(piece);
            // One piece that is not a number rejects the whole list, so a caller does not get a
            // shortened colour.
            if (!n) return std::nullopt;
            list.push_back(*n);
        }
        return list;
    }
    // Computed keys have no written form, so they end in nullopt whatever the text is.
    case MetaType::Computed:
        break;
    }
    return std::nullopt;
}

std::optional<json> metaValueFromJson(MetaType type, const json& value) {
    auto integer = [](const json& v) -> std::optional<json> {
        // JSON booleans do not count as integers in this library, so true is refused for an Int
        // key.
        if (v.is_number_integer()) return v;
        // A float passes when cutting it to int changes nothing: 28.0 becomes the integer 28,
        // while 28.5 is cut to 28, differs and is refused.
        if (v.is_number_float() && v.get<double>() == static_cast<int>(v.get<double>()))
            return json(static_cast<int>(v.get<double>()));
        return std::nullopt;
    };
    switch (type) {
    case MetaType::Text:
        if (value.is_string()) return value;
        return std::nullopt;
    case MetaType::Int:
        return integer(value);
    case MetaType::Bool:
        if (value.is_boolean()) return value;
        return std::nullopt;
    case MetaType::TextList:
    case MetaType::IntList: {
        if (!value.is_array()) return std::nullopt;
        json list = json::array();
        for (auto& item : value) {
            // Items are held to the same rules as single values: strings for a TextList, whole
            // numbers for an IntList. A list that mixes in another type is refused as a whole.
            auto read = type == MetaType::TextList
                            ? (item.is_string() ? std::optional<json>(item) : std::nullopt)
                            : integer(item);
            if (!read) return std::nullopt;
            list.push_back(*read);
        }
        return list;
    }
    case MetaType::Computed:
        break;
    }
    return std::nullopt;
}

} // namespace bookc
