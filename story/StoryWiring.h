#pragma once
// Connects the story engine in the main scene: the catalogue's and bundles' process services,
// the reading session's content, save and load recovery, the localisation's book texts and
// what the save reads of the catalogue and the open book.
class GameWiring;

void WireStory(GameWiring& wiring);
