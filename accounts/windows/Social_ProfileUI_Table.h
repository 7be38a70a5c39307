#pragma once
// The table of friends who registered with the player's code: one row per saved referral,
// with the friend's photo (a default picture until it loads), name, and whether the friend
// has finished a story and made a purchase. Updating keeps the rows it can and makes or
// removes only the difference.
#include "accounts/SocialData.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <vector>

class Social_UIElement_TableRow : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::Object> storieCheck;
    engine::Ref<engine::Object> payCheck;
    engine::AssetRef defoultImage{"sprite", ""}; // shown until a photo loads

    void Init(const Social_ReferralsData& data);
    // Both names when both are there, else the friend's player number.
    static std::string Name(const Social_ReferralsData& data);

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("storieCheck", storieCheck);
        v("payCheck", payCheck);
        v("defoultImage", defoultImage);
    }
};

class Social_ProfileUI_Table : public engine::Component {
  public:
    engine::Ref<Social_UIElement_TableRow> rowPrefab; // a row kept switched off in the template
    engine::Ref<engine::Object> rowContainer;
    std::vector<engine::Ref<Social_UIElement_TableRow>> rows;

    // One new row per saved referral.
    void Init();
    // The rows made to match the saved referrals, then the layouts above rebuilt at once.
    void UpdateTable();

    template <class V> void fields(V& v) {
        v("rowPrefab", rowPrefab);
        v("rowContainer", rowContainer);
    }

  private:
    Social_UIElement_TableRow* NewRow();
};

ENGINE_REGISTER_COMPONENT(Social_UIElement_TableRow, engine::Component, "Social_UIElement_TableRow");
ENGINE_REGISTER_COMPONENT(Social_ProfileUI_Table, engine::Component, "Social_ProfileUI_Table");
