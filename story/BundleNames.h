#pragma once
// How a book's content bundle is named, keyed, addressed on the bundle server and found
// among the packaged data, and which downloaded names are safe to use in paths at all.
#include "story/CatalogueBookRecords.h"

#include <filesystem>
#include <string>
#include <string_view>

enum class BundleTypeE { Preview = 0, BaseResources = 1, Bin = 2, Chapter = 3, Offers = 4 };

// Non-empty, at most MaxContentNameLength characters, only [A-Za-z0-9_.-], and no "..":
// the only ids and versions that may become parts of paths and addresses.
constexpr size_t MaxContentNameLength = 128;
bool IsSafeContentName(std::string_view name);

std::string ToLowerAscii(std::string_view text);

// "[v{ver}/]{lower(id)}_{word}{n?}_v{ver}". An empty version takes the kind's version of
// the release; `number` -1 means none; only bin and chapter bundles get the "v{ver}/" folder.
std::string BundleNameFor(const std::string& bookId, BundleTypeE type, int number, const std::string& version,
                          const BookVersionInfo& release);
// "{lower(id)}/{name}"
std::string BundleKeyFor(const std::string& bookId, const std::string& name);
// The root followed by the key, each of the key's segments percent-encoded.
std::string BundleUrlFor(const std::string& rootUrl, const std::string& key);
// The packaged folder joined with the key.
std::filesystem::path PackagedPathFor(const std::filesystem::path& packagedRoot, const std::string& key);
// Only paths holding one of the base, preview, bin, first two chapters' or offers words
// anywhere are looked for among the packaged data, unless every path is.
bool IsProbedAsPackaged(std::string_view path, bool probeEverything);
