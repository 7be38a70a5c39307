// The title colours of covers printed without a title, by book id: content data that comes
// with the catalogue's books.
#include "home/CoverBookHandler.h"

std::map<std::string, std::string> CoverBookHandler::DefaultCoverLogoColors() {
    return {
        {"Ghosts_NY", "61AFB5"}, {"Cyberpunk_1", "FFFFFF"},   {"Ghosts_1", "B8A4E3"},
        {"Space_1", "8FD3FF"},   {"Dates_Heidi", "F7B7C8"},   {"Dates_Rose", "F28CA8"},
        {"Foreign_1", "F5D27A"}, {"Mistress_1", "E8A0A0"},    {"ForestTale", "A8E6A1"},
        {"RiverRun", "FFE9A8"},  {"Zozizoze_Mini", "FFC2E0"},
    };
}
