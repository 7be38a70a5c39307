/*
 * Builds the strings that identify a content bundle, each step feeding the next. BundleNameFor
 * makes the name and BundleKeyFor puts the book's folder before it. The key then goes to
 * BundleUrlFor for the server address or to PackagedPathFor for the packaged data. The functions
 * share no state, and none of the builders calls IsSafeContentName, so ids and versions are
 * expected to have passed it already.
 */
#include "story/BundleNames.h"

#include "engine/net/UrlEncoding.h"

bool IsSafeContentName(std::string_view name) {
    if (name.empty() || name.size() > MaxContentNameLength || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string BundleNameFor(const std::string& bookId, BundleTypeE type, int number, const std::string& version,
                          const BookVersionInfo& release) {
    // Indexed by the enum's numeric value, so the words must stay in the order of BundleTypeE.
    static const char* words[] = {"preview", "baseresources", "bin", "chapter", "offers"};
    std::string name = ToLowerAscii(bookId) + "_" + words[static_cast<int>(type)];
    if (number != -1) name += std::to_string(number);
    std::string chosen = version;
    if (version.empty()) {
        switch (type) {
        case BundleTypeE::Preview:
            chosen = release.PreviewVersion;
            break;
        case BundleTypeE::BaseResources:
            chosen = release.BaseResourcesVersion;
            break;
        case BundleTypeE::Bin:
        case BundleTypeE::Chapter:
            chosen = release.BinVersion;
            break;
        case BundleTypeE::Offers:
            chosen = release.OffersVersion.value_or("");
            break;
        }
    }
    name += "_v" + chosen;
    // Book "Abc", Chapter, number 2, an empty version and BinVersion "7" give "abc_chapter2_v7" up
    // to here and "v7/abc_chapter2_v7" after it.
    if (type == BundleTypeE::Bin || type == BundleTypeE::Chapter) name = "v" + chosen + "/" + name;
    return name;
}

std::string BundleKeyFor(const std::string& bookId, const std::string& name) {
    return ToLowerAscii(bookId) + "/" + name;
}

std::string BundleUrlFor(const std::string& rootUrl, const std::string& key) {
    std::string url = rootUrl;
    size_t start = 0;
    while (true) {
        const size_t slash = key.find('/', start);
        // On the last segment slash is npos, and substr cuts the resulting huge count to the rest
        // of the key. Slashes are added outside percentEncode so that they stay separators.
        url += engine::percentEncode(std::string_view(key).substr(start, slash - start));
        if (slash == std::string::npos) break;
        url += '/';
        start = slash + 1;
    }
    return url;
}

std::filesystem::path PackagedPathFor(const std::filesystem::path& packagedRoot, const std::string& key) {
    return packagedRoot / std::filesystem::path(key);
}

bool IsProbedAsPackaged(std::string_view path, bool probeEverything) {
    if (probeEverything) return true;
    // The underscore after the digit keeps "chapter1_" from matching a name such as
    // "abc_chapter10_v7".
    for (const char* word : {"baseresources_", "preview_", "bin_", "chapter1_", "chapter2_", "offers_"})
        if (path.find(word) != std::string_view::npos) return true;
    return false;
}
