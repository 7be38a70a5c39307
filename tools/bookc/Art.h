#pragma once
// Generated art for a book: every portrait layer its characters can be drawn with, packed
// into the atlases the meta names, plus location scenes, covers, banners, card
// pictures and the skin sprites of the reading screen, in the book's palette and without
// text, so that a sample book looks like one.
#include "tools/bookc/BundleWriter.h"
#include "tools/bookc/Model.h"
#include "tools/bookc/Raster.h"

#include <string>
#include <vector>

namespace bookc {

// Every sprite name a character's portraits can ask for, in atlas order; empty for a
// character without an atlas. "Sec_" characters are their one sprite.
std::vector<std::string> characterSpriteNames(const Book& book, const Character& character);

struct Atlas {
    std::string name; // the atlas asset name ("ft_main")
    Image image;
    std::vector<SpriteRect> sprites;
};

// The atlases of one character ("a,b" gives two; the second repeats the base layer, which
// the reader drops as a duplicate, and holds the later clothes).
std::vector<Atlas> characterAtlases(const Book& book, const Character& character);

Image locationBackground(const Location& location);
Image cardPicture(const std::string& card, bool preview);
Image coverPicture(const Book& book, int width, int height, const std::string& caption);

// Paths below "BaseResources/UI/Root" of the reading screen's skin for this book.
std::vector<std::string> skinSpritePaths(const Book& book);

struct SkinPicture {
    Image image;
    SliceBorder border; // none for pictures shown whole (frames, icons)
};
SkinPicture skinSprite(const Book& book, const std::string& path);

} // namespace bookc
