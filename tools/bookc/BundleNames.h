#pragma once
// Names, keys and places of a book's content bundles.
#include <string>

namespace bookc {

enum class BundleKind { Preview, BaseResources, Bin, Chapter, Offers };

// "[v{ver}/]{lower(id)}_{word}{n?}_v{ver}"; the "v{ver}/" folder only for bin and chapter
// bundles, the number only for chapters.
std::string bundleName(const std::string& bookId, BundleKind kind, int chapter, const std::string& version);

// "{lower(id)}/{name}": the bundle's path below the server's "bundles/android/" and below
// the packaged data folder.
std::string bundleKey(const std::string& bookId, const std::string& name);

// The reader looks for a packaged copy only of paths holding one of these words.
bool isProbedLocally(const std::string& path);

} // namespace bookc
