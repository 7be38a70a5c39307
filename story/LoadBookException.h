#pragma once
// The description of a failed content lookup inside a reading session, handed to the book
// load recovery; a plain record, never thrown.
#include <string>

enum class LoadBookExceptionTypeE { NoChapterInABundles = 0, NoObjectinBundle = 1, NoAObjectInBundle = 2 };

struct LoadBookException {
    std::string BookID;
    int ChapterN = 0; // 1-based
    std::string ObjectName;
    LoadBookExceptionTypeE Type = LoadBookExceptionTypeE::NoChapterInABundles;
    std::string Message;
};
