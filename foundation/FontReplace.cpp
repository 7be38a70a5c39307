#include "foundation/FontReplace.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextElement.h"
#include "foundation/LocalizController.h"

void FontReplace::CashLinks() {
    japanFont = JapanFontPath;
    engine::Engine* e = engine::Engine::current();
    mainCanvasTransform = e ? e->findObject(MainCanvasName) : nullptr;
    isLinked = true;
}

void FontReplace::Replace() {
    if (LocalizController::CurrentLanguage != LocalizController::Language::Japanese) return;
    // Linked again while the canvas is missing: a unit of the start-up scene links before the
    // main scene and its canvas exist.
    if (!isLinked || !mainCanvasTransform) CashLinks();
    engine::Object* canvas = mainCanvasTransform.get();
    if (!canvas) return;
    for (engine::RichText* text : canvas->getComponentsInChildren<engine::RichText>(true))
        if (text->font() != japanFont) text->setFont(japanFont);
}
