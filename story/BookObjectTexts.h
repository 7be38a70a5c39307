#pragma once
#include <string>

// A flow object's book strings: the strings table's own texts, valid while it is loaded.
struct BookObjectTexts {
    const std::string* Text = nullptr;
    const std::string* StageDirections = nullptr;
    const std::string* MenuText = nullptr;
    // The text holds "name", as every placeholder of the player's name does: only such a
    // text is searched for them.
    bool MayNamePlayer = false;
};
