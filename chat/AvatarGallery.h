/*
 * Declares the gallery component and the parts it is put together from. The caller uses Init()
 * once the bound fields are set, as the tabs, templates and containers are read from there. The
 * handler given to Init() is not among the bound fields, so it has to come through that call.
 * Cells report back through Selector(), and OnSelect() passes the choice on before closing.
 */
#pragma once
// The gallery of ready-made avatars downloaded from the content server, in two tabs:
// common avatars, and avatars grouped by story folder. Made for one choice and destroyed
// once an avatar is chosen (or the gallery is closed).
#include "chat/AvatarGalleryData.h"
#include "chat/AvatarView.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <functional>
#include <vector>

class AvatarGallery : public engine::Component {
  public:
    using SpritePtr = AvatarView::SpritePtr;
    using SelectAction = AvatarView::SelectAction;
    using Callback = std::function<void()>;

    // Matched by index with tabsButton: 0 is the common avatars, 1 the stories.
    std::vector<engine::Ref<engine::Object>> tabs;
    std::vector<engine::Ref<engine::Image>> tabsButton;
    engine::Color selectedColor{0.42f, 0.36f, 0.91f, 1};
    engine::Color unselectedColor{0.93f, 0.92f, 0.99f, 1};
    // Copied for the cells of both tabs, so it needs an AvatarView on its root object.
    engine::Ref<engine::Object> avatarTemplate;
    engine::Ref<engine::Object> container1;
    // First tab's cells, in the order of the downloaded names; views bound here beforehand are
    // reused.
    std::vector<engine::Ref<AvatarView>> avatarViews;
    engine::Ref<engine::Object> storyTitle;
    // Copied once per story, under that story's title in container2.
    engine::Ref<engine::Object> gridForAvatars;
    engine::Ref<engine::Object> container2;
    SelectAction onSelect;

    // The callback concerns the first tab only: it runs when that tab is filled or its list fails
    // to load.
    void Init(Callback callback, SelectAction onSelect);
    void InitTab1(Callback callback);
    void InitTab2();
    void OpenTab(int number);
    // Forms without an argument, so that methods() can register a tab's opening by name.
    void OpenTab0() { OpenTab(0); }
    void OpenTab1() { OpenTab(1); }
    void OnSelect(const std::string& name, const SpritePtr& sprite);
    void Close();

    template <class V> void fields(V& v) {
        v("tabs", tabs);
        v("tabsButton", tabsButton);
        v("selectedColor", selectedColor);
        v("unselectedColor", unselectedColor);
        v("avatarTemplate", avatarTemplate);
        v("container1", container1);
        v("avatarViews", avatarViews);
        v("storyTitle", storyTitle);
        v("gridForAvatars", gridForAvatars);
        v("container2", container2);
    }
    template <class M> static void methods(M& m) {
        m("OpenTab0", &AvatarGallery::OpenTab0);
        m("OpenTab1", &AvatarGallery::OpenTab1);
        m("Close", &AvatarGallery::Close);
    }

  private:
    SelectAction Selector();
    engine::Routine PlaceCommon(std::vector<std::string> names, Callback callback);
    engine::Routine PlaceStory(AvatarGalleryData::Story story);
};

ENGINE_REGISTER_COMPONENT(AvatarGallery, engine::Component, "AvatarGallery");
