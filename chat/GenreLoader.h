#pragma once
// The search page's strip of genre chips: filled from the chat backend's genre list the
// first time it is shown; a chip filters the search results by its genre.
#include "chat/ChatSearch.h"
#include "chat/GenreSelection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class GenreLoader : public engine::Component {
  public:
    engine::Ref<engine::Object> genreView; // the chip template, kept inactive
    engine::Ref<engine::Object> container;
    engine::Ref<SearchStoryList> searchStoryList;
    std::vector<engine::Ref<GenreView>> genreList;
    bool loaded = false;

    // Asks for the genres once; later calls do nothing.
    void Setup();
    void OnSelect(int genreId);

    void onEnable() override { Setup(); }

    template <class V> void fields(V& v) {
        v("genreView", genreView);
        v("container", container);
        v("searchStoryList", searchStoryList);
    }
};

ENGINE_REGISTER_COMPONENT(GenreLoader, engine::Component, "GenreLoader");
