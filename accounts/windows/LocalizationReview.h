#pragma once
// The translation-review pop-up: the player rates a chapter's translation with stars and
// may add a comment; sending hands the review to the referral client, shows a short toast
// and closes the pop-up.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

#include <string>
#include <vector>

namespace Modules::Helpers {

// A row of star buttons: a tap on star i raises OnRatingSet(i) and lights the stars up to i.
class Stars : public engine::Component {
  public:
    engine::AssetRef activeStar{"sprite", ""}, inactiveStar{"sprite", ""};
    std::vector<engine::Ref<engine::Button>> starsList; // in display order
    engine::Event<int> OnRatingSet;

    void OnStarSet(int index);
    void start() override;

    template <class V> void fields(V& v) {
        v("activeStar", activeStar);
        v("inactiveStar", inactiveStar);
        v("starsList", starsList);
    }
};

class LocalizationReview : public engine::Component {
  public:
    engine::Ref<Stars> stars;
    engine::Ref<engine::InputField> commentInput;
    engine::Ref<engine::Button> sendButton;
    std::string _bookId;
    int _chapterNumber = 0;
    int _rating = 0; // the 0-based index of the tapped star
    std::string _language;

    void Init(const std::string& bookId, int chapterNumber);
    void OnRatingSet(int rating);
    void OnSend();
    void start() override;

    template <class V> void fields(V& v) {
        v("stars", stars);
        v("commentInput", commentInput);
        v("sendButton", sendButton);
    }
    void Close();
    template <class M> static void methods(M& m) { m("Close", &LocalizationReview::Close); }
};

} // namespace Modules::Helpers

ENGINE_REGISTER_COMPONENT(Modules::Helpers::Stars, engine::Component, "Modules.Helpers.Stars");
ENGINE_REGISTER_COMPONENT(Modules::Helpers::LocalizationReview, engine::Component,
                          "Modules.Helpers.LocalizationReview");
