#pragma once
// One date story on the dates page: its backdrop and character, title and description,
// reading progress badge; a tap opens the date's preview pop-up.
#include "engine/core/AssetRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/Getter.h"
#include "home/DatesMenuRecords.h"

#include <vector>

class AvailableBookInfo;

class DateInfoPanel : public engine::Component {
  public:
    engine::Ref<engine::TextElement> title, description;
    engine::Ref<engine::Image> bg, frame, titleBG, girl, descriptionBG, progressBG, progress;
    std::vector<engine::AssetRef> progressSprites, titleSprites, descriptionBGSprites, framesSprites,
        progressBGSprites;
    DateID dateID = DateID::Dates_Heidi;
    AvailableBookInfo* bookInfo = nullptr;

    // Fills the tile from the date's catalogue entry, which must outlive the tile.
    void SetData(AvailableBookInfo& entry);
    // The date pictures whose names carry the date's name.
    static std::vector<UISpritePtr> GetGirlAndBG(DateID date);

    template <class V> void fields(V& v) {
        v("title", title);
        v("description", description);
        v("bg", bg);
        v("frame", frame);
        v("titleBG", titleBG);
        v("girl", girl);
        v("descriptionBG", descriptionBG);
        v("progressBG", progressBG);
        v("progress", progress);
        v("progressSprites", progressSprites);
        v("titleSprites", titleSprites);
        v("descriptionBGSprites", descriptionBGSprites);
        v("framesSprites", framesSprites);
        v("progressBGSprites", progressBGSprites);
    }
};

ENGINE_REGISTER_COMPONENT(DateInfoPanel, engine::Component, "DateInfoPanel");
