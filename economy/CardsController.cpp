#include "economy/CardsController.h"

#include "foundation/SaveLoadSystem.h"

void CardsController::SetStateCard(const std::string& key, bool open) {
    if (SaveLoadData* data = SLS::Data()) data->cardsCollection.cardsState[key] = open;
}
