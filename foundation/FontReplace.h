#pragma once
// The swap of every rich text element under the main canvas to the Japanese font when the
// game runs in Japanese; run by every unit when it starts.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>

class FontReplace {
  public:
    static constexpr const char* JapanFontPath = "FontJa/NotoSansJP-Regular SDF";
    // The main scene's canvas (the home, its pages and pop-ups).
    static constexpr const char* MainCanvasName = "MainCanvas";

    // The font name texts use once swapped.
    static inline std::string japanFont;
    static inline engine::Ref<engine::Object> mainCanvasTransform;
    static inline bool isLinked = false;

    static void CashLinks();
    static void Replace();
    static void ResetForTests() {
        japanFont.clear();
        mainCanvasTransform = nullptr;
        isLinked = false;
    }
};
