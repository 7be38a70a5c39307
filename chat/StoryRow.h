#pragma once
// A story as a row (poster, name, author, description, genre, status, likes and viewers);
// nothing in the game lists stories this way yet. A click opens the story page through the
// mode's library.
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

class StoryRow : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::TextElement> authorText;
    engine::Ref<engine::TextElement> descriptionText;
    engine::Ref<engine::TextElement> genreText;
    engine::Ref<engine::TextElement> statusText;
    engine::Ref<engine::TextElement> likesText;
    engine::Ref<engine::TextElement> viewersText;
    int storyId = 0;

    // Fills itself from the story's header and the genre list once they arrive.
    void Init(const StoryModel::TableData& row);
    void OnClick();

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("authorText", authorText);
        v("descriptionText", descriptionText);
        v("genreText", genreText);
        v("statusText", statusText);
        v("likesText", likesText);
        v("viewersText", viewersText);
    }
    template <class M> static void methods(M& m) { m("OnClick", &StoryRow::OnClick); }
};

ENGINE_REGISTER_COMPONENT(StoryRow, engine::Component, "StoryRow");
