#pragma once
// The dates menu's preview of a date story: its picture, title and description, and a
// button that closes the pop-up and shows the dates menu's waiting pop-up (it launches
// nothing). The button's caption follows the story's reading progress.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

class DatePreviewPopUp : public BaseUnit {
  public:
    engine::Ref<engine::TextElement> title, description, btnText;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Button> btn;

    void onEnable() override;
    // `data`: the date's catalogue entry (AvailableBookInfo*), which must outlive the pop-up.
    Page* SetValues(const std::any& data) override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("title", title);
        v("description", description);
        v("btnText", btnText);
        v("img", img);
        v("btn", btn);
    }

  private:
    bool bound_ = false;
};

ENGINE_REGISTER_COMPONENT(DatePreviewPopUp, Page, "DatePreviewPopUp");
