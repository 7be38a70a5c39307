#pragma once
// The search page of the chat catalogue: a text search that runs half a second after the
// last change of the input, and the list of posters it (or a genre filter) finds.
#include "chat/StoryModel.h"
#include "chat/StoryPoster.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"
#include "foundation/CoroutineTemplate.h"

#include <string>
#include <vector>

class SearchStoryList : public engine::Component {
  public:
    engine::Ref<engine::Object> nothingFoundText;
    engine::Ref<engine::Object> storyPoster; // poster template, kept inactive
    engine::Ref<engine::Object> container;
    int _loadingLimit = 10;

    void Init(const std::string& text);
    void Init(int genreId);
    const std::vector<engine::Ref<StoryPoster>>& posters() const { return posters_; }

    template <class V> void fields(V& v) {
        v("nothingFoundText", nothingFoundText);
        v("storyPoster", storyPoster);
        v("container", container);
    }

  private:
    void Clear();
    void OnStoryLoaded(const std::vector<StoryModel::TableData>& rows);
    std::vector<engine::Ref<StoryPoster>> posters_;
};

class SearchController : public engine::Component {
  public:
    static constexpr float SearchDelay = 0.5f;

    engine::Ref<engine::InputField> inputField;
    engine::Ref<SearchStoryList> searchStoryList;

    void OnSearch(const std::string& text);
    void Close();

    void awake() override;

    template <class V> void fields(V& v) {
        v("inputField", inputField);
        v("searchStoryList", searchStoryList);
    }
    template <class M> static void methods(M& m) { m("Close", &SearchController::Close); }

  private:
    engine::RoutineHandle pending_;
};

ENGINE_REGISTER_COMPONENT(SearchStoryList, engine::Component, "SearchStoryList");
ENGINE_REGISTER_COMPONENT(SearchController, engine::Component, "SearchController");
