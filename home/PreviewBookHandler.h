#pragma once
// The book preview page: the book's cover and logo, name, chapter progress and author, a
// foldable panel with the description and a row of similar books, and the buttons whose
// captions and prices follow the book's reading state (start, next chapter, continue,
// restart). A paid action opens the store when the balance is short; otherwise it launches
// the book with its price, which that launch takes once its book has opened. The page
// destroys itself when hidden.
#include "economy/EShopSection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"
#include "foundation/BaseUnit.h"
#include "story/AvailableBookInfo.h"

#include <string>
#include <utility>

class PreviewBookHandler : public BaseUnit {
  public:
    // The book of the preview filled last.
    static inline std::string LastPreviewingBookName;

    engine::Ref<engine::Image> coverImage, coverLogoImage;
    engine::Ref<engine::ScrollView> movingScrollRect;
    engine::Ref<engine::Toggle> arrowToggle;
    engine::Ref<engine::TextElement> bookNameTMP, chaptersTMP, tagsTMP;
    float speedAnimation = 3;
    engine::Ref<engine::Image> upArrow, downArrow;
    engine::Ref<engine::Object> descriptionParent, similarBooksParent, buttonsParent;
    engine::RoutineHandle movingCouratine;
    engine::Vec2 rolledUpVector2, deployedVector2;
    engine::Ref<engine::Object> mainRT;
    std::pair<engine::Ref<engine::LayoutElement>, engine::Ref<BaseUnit>> descriptionBlock, similarBlock;
    bool wasSimilarDestroyed = true;
    std::string bookName;
    AvailableBookInfo availableBookInfo;
    bool isSucsseful = false;
    float alfaValue = 0.5f;

    // Fills the page from a book id (a string); the caller then shows it.
    Page* SetValues(const std::any& data) override;
    // Rewrites the chapter progress and rebuilds the buttons.
    void UpdateReadingProgress();
    // The paid action: start, next chapter or restart (hearts), for this page's book.
    void OnClickToStartReStartToContinue(EShopSection currency, bool toContinue);
    void ToSetArrowAnimation(bool state);
    engine::Color GetAlpha(bool visible) const { return {1, 1, 1, visible ? alfaValue : 0.f}; }

    // The panel's fold (false) or unfold (true), as the arrow toggle asks.
    void OnArrowToggle(bool unfold);

    void start() override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("coverImage", coverImage);
        v("coverLogoImage", coverLogoImage);
        v("movingScrollRect", movingScrollRect);
        v("arrowToggle", arrowToggle);
        v("bookNameTMP", bookNameTMP);
        v("chaptersTMP", chaptersTMP);
        v("tagsTMP", tagsTMP);
        v("speedAnimation", speedAnimation);
        v("upArrow", upArrow);
        v("downArrow", downArrow);
        v("descriptionParent", descriptionParent);
        v("similarBooksParent", similarBooksParent);
        v("buttonsParent", buttonsParent);
        v("alfaValue", alfaValue);
    }

  private:
    void BuildButtons();
    void SetChapterProgress();
    engine::Routine MeasureFoldSizes();
    engine::Routine Fold(bool unfold);
    void ShowDescription();
    void ShowSimilarBooks();
    void OnBlockHidden(Page* block);
    void SetPanelAlpha(float alpha);
    static float MinHeightOf(engine::Object* o);

    bool toggleBound_ = false;
};

ENGINE_REGISTER_COMPONENT(PreviewBookHandler, Page, "PreviewBookHandler");
