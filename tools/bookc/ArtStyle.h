#pragma once
// The look shared by a book's generated pictures: a palette picked from the book id, and
// the few composite shapes (framed panels, badges) the skin, covers and cards are made of.
#include "tools/bookc/Model.h"
#include "tools/bookc/Shapes.h"

#include <string>

namespace bookc {

struct Palette {
    Rgba deep;   // darkest panel colour
    Rgba fill;   // panel fill
    Rgba accent; // buttons and name plates
    Rgba border; // frames and trims
    Rgba glow;   // highlights
};

Palette paletteOf(const std::string& bookId);

// A rounded panel filling the picture but for `margin`: a `line`-wide border and a soft
// vertical gradient inside, with a faint highlight under the top edge.
void framedPanel(Image& img, double margin, double radius, double line, Rgba border, Rgba top, Rgba bottom);

// A currency's colour ("gold", "premium", "keys", others by name).
Rgba currencyColour(const std::string& currency);
// A small emblem of a currency centred at (cx, cy): a coin, a gem, a key or a star.
void currencyEmblem(Image& img, const std::string& currency, double cx, double cy, double r);

} // namespace bookc
