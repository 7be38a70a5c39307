#pragma once
// One row of story posters in the chat catalogue: a genre's first stories (placeholders
// until they arrive) or the reading-now row of the stories the player keeps in reading.
#include "chat/StoryModel.h"
#include "chat/StoryPoster.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <map>
#include <vector>

class CategoryView : public engine::Component {
  public:
    using OpenStory = StoryPoster::OpenAction;
    using OpenAll = std::function<void(const StoryModel::Genre&)>;
    // Number of stories a genre row asks for in its single request.
    static constexpr int Limit = 5;
    // Plugs shown while that request is pending; the answer clears them all, so this need not
    // equal Limit.
    static constexpr int PlugsCount = 4;

    engine::Ref<engine::TextElement> title;
    engine::Ref<engine::Image> titleBG;
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> posterTemplate; // kept inactive

    // A genre row.
    void Init(const StoryModel::Genre& genre, OpenStory openStoryPage, OpenAll openAllStories);
    // The reading-now row.
    void Init(OpenStory openStoryPage);
    // With onStart the poster becomes the first child; otherwise it goes just before the trailing
    // one.
    void AddStory(const StoryModel::TableData& tableData, StoryPoster::SpritePtr poster, bool onStart,
                  OpenStory openStoryPage);
    void HideStory(int storyId);
    // Does nothing in the reading row, whose Init stores no callback.
    void OpenAllStories();

    const std::map<int, engine::Ref<StoryPoster>>& posters() const { return _storiesPosters; }
    size_t plugCount() const { return _plugs.size(); }

    template <class V> void fields(V& v) {
        v("title", title);
        v("titleBG", titleBG);
        v("container", container);
        v("posterTemplate", posterTemplate);
    }
    template <class M> static void methods(M& m) { m("OpenAllStories", &CategoryView::OpenAllStories); }

  private:
    StoryPoster* NewPoster();
    void AddPlug();
    void InitStory(const StoryModel::TableData& tableData, StoryPoster::SpritePtr poster, bool onStart,
                   OpenStory openStoryPage);

    OpenAll _openAllStories;
    StoryModel::Genre _genre;
    // Keyed by story id; HideStory hides the row when this becomes empty.
    std::map<int, engine::Ref<StoryPoster>> _storiesPosters;
    // Oldest first, the order in which the reading row removes them.
    std::vector<engine::Ref<StoryPoster>> _plugs;
};

ENGINE_REGISTER_COMPONENT(CategoryView, engine::Component, "CategoryView");
