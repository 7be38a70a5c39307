#pragma once
// The book loading screen: it covers the launch of a book from the home screen with the
// book's cover, its logo on narrow screens and a percentage that the launch feeds.
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

#include <string>

class BookLoadingScreenController : public BaseUnit {
  public:
    // Below this aspect (width over height) the book's logo is shown.
    static constexpr float NarrowScreenAspect = 0.7f;

    engine::Ref<engine::Image> coverImage;
    engine::Ref<engine::Image> coverLogoImage;
    engine::Ref<engine::TextElement> loadingPercentText;
    engine::Ref<engine::Image> loadingFilledLineImage;
    std::string bookName;
    float dateCoverRatio = 0.5625f;

    // A BookLoading unit under `parent`, filled with the book id, drawn on top of its
    // siblings and shown. The cover is always shown.
    static BookLoadingScreenController* CreateBookLoadingScreen(const std::string& bookName,
                                                                engine::Object* parent, bool toShowCover);
    // The book id as a text.
    Page* SetValues(const std::any& data) override;
    // Percent 0 to 100: the text and the line that covers what is still to load.
    void SetLoadingValue(float percent);
    void OnEndLoadingBook() { Hide(); }
    // The screen's aspect, width over height (the device's when not set).
    static inline std::function<float()> screenAspect;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("coverImage", coverImage);
        v("coverLogoImage", coverLogoImage);
        v("loadingPercentText", loadingPercentText);
        v("loadingFilledLineImage", loadingFilledLineImage);
        v("dateCoverRatio", dateCoverRatio);
    }
};

ENGINE_REGISTER_COMPONENT(BookLoadingScreenController, Page, "BookLoadingScreenController");
