#pragma once
// The reader's library of chat stories: the reading-now row, one row per genre, the full
// list of a genre and the search page. Tapping a poster loads the story's header and opens
// its story page.
#include "chat/CategoryView.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"

#include <string>
#include <vector>

class SearchController;

// Opens a story page from the template under `parent` once the story header has arrived.
void OpenChatStoryPage(engine::Object* parent, const std::string& storyPageTemplate, int storyId);

class MyLibrary : public engine::Component {
  public:
    engine::Ref<engine::Object> blockContainer;
    engine::Ref<CategoryView> readableBlock;
    engine::Ref<engine::Object> genreRowTemplate; // kept inactive
    engine::Ref<engine::Object> search;
    std::string storyPage = "ChatStoryPage";
    std::string allStoriesList = "ChatAllStoriesList";

    void Init(const std::vector<StoryModel::Genre>& genres);
    void OpenStoryPage(int storyId);
    void OpenAllStories(const StoryModel::Genre& genre);
    void AddReadableStory(const StoryModel::TableData& tableData, bool onStart);
    void AddReadableStory(const StoryModel::TableData& tableData, StoryPoster::SpritePtr poster,
                          bool onStart);
    void HideReadableStory(int storyId);
    void OpenSearch();
    void Close();

    const std::vector<engine::Ref<CategoryView>>& genreRows() const { return rows_; }

    template <class V> void fields(V& v) {
        v("blockContainer", blockContainer);
        v("readableBlock", readableBlock);
        v("genreRowTemplate", genreRowTemplate);
        v("search", search);
        v("storyPage", storyPage);
        v("allStoriesList", allStoriesList);
    }
    template <class M> static void methods(M& m) {
        m("OpenSearch", &MyLibrary::OpenSearch);
        m("Close", &MyLibrary::Close);
    }

  private:
    StoryPoster::OpenAction opener();
    std::vector<engine::Ref<CategoryView>> rows_;
};

// A genre's full list: its first 60 stories.
class AllStoriesList : public engine::Component {
  public:
    engine::Ref<engine::Object> posterTemplate; // kept inactive
    engine::Ref<engine::Object> container;
    std::string storyPage = "ChatStoryPage";
    engine::Ref<engine::TextElement> genreText;
    int loadPerTime = 60;
    int loadedCount = 0;
    bool loading = false;
    int genreId = 0;

    void Init(const StoryModel::Genre& genre);
    void OpenStoryPage(int storyId);
    void Close();

    template <class V> void fields(V& v) {
        v("posterTemplate", posterTemplate);
        v("container", container);
        v("storyPage", storyPage);
        v("genreText", genreText);
        v("loadPerTime", loadPerTime);
    }
    template <class M> static void methods(M& m) { m("Close", &AllStoriesList::Close); }
};

ENGINE_REGISTER_COMPONENT(MyLibrary, engine::Component, "MyLibrary");
ENGINE_REGISTER_COMPONENT(AllStoriesList, engine::Component, "AllStoriesList");
