/*
 * Composes bundle names and keys, and recognises certain bundles by words in their path.
 */
#include "tools/bookc/BundleNames.h"

#include "tools/bookc/TextUtil.h"

namespace bookc {

std::string bundleName(const std::string& bookId, BundleKind kind, int chapter, const std::string& version) {
    // Indexed by the enum's value, so the words must stay in BundleKind's order.
    static const char* words[] = {"preview", "baseresources", "bin", "chapter", "offers"};
    std::string name = lower(bookId) + "_" + words[static_cast<int>(kind)];
    if (kind == BundleKind::Chapter) name += std::to_string(chapter);
    name += "_v" + version;
    // For book "Ab", chapter 3 and version "2" this gives "v2/ab_chapter3_v2"; a preview stays
    // "ab_preview_v2".
    if (kind == BundleKind::Bin || kind == BundleKind::Chapter) name = "v" + version + "/" + name;
    return name;
}

std::string bundleKey(const std::string& bookId, const std::string& name) {
    return lower(bookId) + "/" + name;
}

bool isProbedLocally(const std::string& path) {
    // The closing underscore keeps "chapter1_" from matching "chapter10_".
    for (const char* word : {"baseresources_", "preview_", "bin_", "chapter1_", "chapter2_", "offers_"})
        if (contains(path, word)) return true;
    return false;
}

} // namespace bookc
