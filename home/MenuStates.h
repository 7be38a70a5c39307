#pragma once
// The home screen's state: before the home is built, reading a book, or on the home.
enum class MenuStates : int { OnStart = 0, OnReadingStories = 1, Home = 2 };
