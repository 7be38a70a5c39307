#pragma once
// A currency pack tile of the dates menu's store page: picture, ribbon, price and amount.
// It sells nothing: its button's press ends in no action.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "home/DatesMenuRecords.h"

class StorePack : public engine::Component {
  public:
    engine::Ref<engine::Image> packImage, ribbonImage;
    engine::Ref<engine::TextElement> ribbonText, priseText, valueText;

    void SetPackData(const StorePackConfig& config);

    template <class V> void fields(V& v) {
        v("packImage", packImage);
        v("ribbonImage", ribbonImage);
        v("ribbonText", ribbonText);
        v("priseText", priseText);
        v("valueText", valueText);
    }
};

ENGINE_REGISTER_COMPONENT(StorePack, engine::Component, "StorePack");
