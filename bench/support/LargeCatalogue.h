#pragma once
// A catalogue of 1,000 books on 25 shelves, made from the sample catalogue's first book, and
// content for the backend stand-in and the app's packaged copies that carries it: the sample
// books' bundles with a preview bundle compiled for each generated book.
#include <filesystem>
#include <string>

namespace benchdata {

constexpr int kCatalogueBooks = 1000, kCatalogueShelves = 25;

// The catalogue's JSON text: the sample books, then copies of the first one under ids of
// their own up to kCatalogueBooks, every book on one of kCatalogueShelves shelves.
const std::string& largeCatalogue();

// A folder laid out as the build's "content" one ("server" for the stand-in, "packaged" for
// the app, "resources" for the app's resources with the shelves' names in its localisation
// table) with the large catalogue in it, under `buildDir`. The generated books' preview
// bundles are made on the first call and kept there for the next runs, until the book
// compiler packs them otherwise; the sample books' bundles and the catalogue are laid out
// again on every call. Throws when the book compiler reports anything, so a benchmark never
// measures a broken catalogue.
std::filesystem::path largeCatalogueContent(const std::filesystem::path& buildDir);

} // namespace benchdata
