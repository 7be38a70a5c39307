// Bundle names, keys, addresses and the packaged-copy probe rule.
#include "story/BundleNames.h"

#include <gtest/gtest.h>

namespace {

TEST(BundleNames, EachKindOfAMixedCaseIdIsLowerCasedAndVersioned) {
    // The three versions differ so that each result shows which one it took: 7 lands in Bin and
    // Chapter names, 5 in Preview, 6 in BaseResources.
    const BookVersionInfo release("7", "5", "6");
    struct Case {
        BundleTypeE type;
        // -1 stands in the rows whose kind carries no chapter number; only the Chapter rows put
        // their number into the name.
        int number;
        // An empty version leaves the choice to the release, and a given one overrides it in the
        // folder as well as in the suffix: chapter 1 with "3" becomes v3/foresttale_chapter1_v3
        // although the release says 7.
        const char* version;
        const char* name;
    } cases[] = {
        {BundleTypeE::Preview, -1, "", "foresttale_preview_v5"},
        {BundleTypeE::BaseResources, -1, "", "foresttale_baseresources_v6"},
        {BundleTypeE::Bin, -1, "", "v7/foresttale_bin_v7"},
        {BundleTypeE::Chapter, 12, "", "v7/foresttale_chapter12_v7"},
        {BundleTypeE::Chapter, 1, "3", "v3/foresttale_chapter1_v3"},
        {BundleTypeE::Bin, -1, "2", "v2/foresttale_bin_v2"},
        {BundleTypeE::Preview, -1, "9", "foresttale_preview_v9"},
        {BundleTypeE::Offers, -1, "", "foresttale_offers_v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = BundleNameFor("ForestTale", c.type, c.number, c.version, release);
        EXPECT_EQ(name, c.name);
        const std::string key = BundleKeyFor("ForestTale", name);
        EXPECT_EQ(key, std::string("foresttale/") + c.name);
        EXPECT_EQ(BundleUrlFor("http://127.0.0.1:8080/bundles/android/", key),
                  std::string("http://127.0.0.1:8080/bundles/android/foresttale/") + c.name);
    }
}

// Encoding works within a segment: the slashes between segments stay, while the space becomes %20
// and the question mark %3F, which would otherwise start a query.
TEST(BundleNames, AddressSegmentsArePercentEncoded) {
    EXPECT_EQ(BundleUrlFor("http://h/bundles/android/", "a b/v1/c?d"),
              "http://h/bundles/android/a%20b/v1/c%3Fd");
}

// A chapter number has to match as a whole. Chapters 12 and 21 contain the digits 1 and 2 but are
// not probed, so a bare search for "chapter1" would be too wide.
TEST(BundleNames, OnlyTheBaseKindsAndFirstTwoChaptersAreProbedAsPackaged) {
    struct Case {
        const char* path;
        bool probed;
    } cases[] = {
        {"data/foresttale/foresttale_preview_v1", true},
        {"data/foresttale/foresttale_baseresources_v1", true},
        {"data/foresttale/v1/foresttale_bin_v1", true},
        {"data/foresttale/v1/foresttale_chapter1_v1", true},
        {"data/foresttale/v1/foresttale_chapter2_v1", true},
        {"data/foresttale/v1/foresttale_chapter3_v1", false},
        {"data/foresttale/v1/foresttale_chapter12_v1", false},
        {"data/foresttale/v1/foresttale_chapter21_v1", false},
        // An id holding a probed word makes every bundle of that book probed.
        {"data/preview_book/v1/preview_book_chapter12_v1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsProbedAsPackaged(c.path, false), c.probed);
        // With true as the second argument the path no longer matters: even chapters 3, 12 and 21
        // are probed.
        EXPECT_TRUE(IsProbedAsPackaged(c.path, true));
    }
}

TEST(BundleNames, SafeNamesAreTheOnlyOnesAllowedInPaths) {
    for (const char* name : {"ForestTale", "Zozizoze_Mini", "v1.2-b", "a.b"})
        EXPECT_TRUE(IsSafeContentName(name)) << name;
    // Two dots in a row are refused even in the middle of a name, while the single dots of
    // "v1.2-b" pass. A percent sign is refused as it stands, so "a%2e" never gets as far as being
    // decoded.
    for (const char* name : {"", "..", "../x", "a..b", "a/b", "a\\b", "a b", "a%2e", "é", "a\nb"})
        EXPECT_FALSE(IsSafeContentName(name)) << name;
}

} // namespace
