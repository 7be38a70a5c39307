#pragma once
// The picture cards' states in the save: which card keys are open.
#include <string>

class CardsController {
  public:
    // Sets the card's state in the saved card collection, adding the key when it is new.
    static void SetStateCard(const std::string& key, bool open);
};
