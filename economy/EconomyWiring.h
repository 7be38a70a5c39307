#pragma once
// Connects the economy in the main scene: the product catalogue on the purchaser and the
// catalogue's packs, prices for the texts, the bonus calendar's values, the rewards' web
// client, folder and addresses, the card steps of the save, and the start-up's product
// catalogue, advert and calendar steps.
class GameWiring;

void WireEconomy(GameWiring& wiring);
