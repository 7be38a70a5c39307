#pragma once
// The author's own stories: the profile block above a grid of poster tiles, one per story
// the author wrote, and the control that starts a new story. A tile opens the story's
// author page (StoryInfo), which keeps the tile's name and poster in step with its edits.
#include "chat/AuthorPage.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <map>
#include <string>

class StoryPoster;

class MyStoriesPage : public engine::Component {
  public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Object> posterTemplate;
    engine::Ref<engine::Object> container;
    std::string storyInfoPref = "ChatStoryInfo";
    std::string genreSelection = "ChatGenreSelection";
    engine::Ref<engine::Object> creatingContaioner;
    engine::Ref<AuthorPage> authorPage; // the profile block
    std::map<int, engine::Ref<StoryPoster>> _posters;

    void Init(Callback callback);
    void LoadAllPosters(Callback callback);
    void AddStoryPoster(const StoryModel::TableData& tableData, int siblingIndex);
    void OpenStoryPage(int storyId);
    void NewStory();
    void Close();

    template <class V> void fields(V& v) {
        v("posterTemplate", posterTemplate);
        v("container", container);
        v("storyInfoPref", storyInfoPref);
        v("genreSelection", genreSelection);
        v("creatingContaioner", creatingContaioner);
        v("authorPage", authorPage);
    }
    template <class M> static void methods(M& m) {
        m("NewStory", &MyStoriesPage::NewStory);
        m("Close", &MyStoriesPage::Close);
    }
};

ENGINE_REGISTER_COMPONENT(MyStoriesPage, engine::Component, "MyStoriesPage");
