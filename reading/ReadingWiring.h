#pragma once
// Connects the reading screen in the main scene: each book's screen built under the book
// screen canvas, the tutorial hint the reading session asks for, its stored flag, and the
// developer panel's end-of-book page.
class GameWiring;

void WireReading(GameWiring& wiring);
