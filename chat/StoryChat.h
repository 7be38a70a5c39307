/*
 * Holds references to a chat view and a theme button and leaves the work to them. Waking only
 * switches the button on; the view gets its chapter when Init is called.
 */
#pragma once
// The reader window of one chat story: the chat view and a theme button.
#include "chat/ChatScrollView.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

class StoryChat : public engine::Component {
  public:
    engine::Ref<::ScrollView> scrollView;
    engine::Ref<engine::Button> themeButton;

    void Init(int storyId, int selectedChapter, const StoryModel::ChapterData& chapterData,
              ::ScrollView::Callback callback, bool previewMode);
    void ToggleTheme();
    void Close();

    void awake() override;

    template <class V> void fields(V& v) {
        v("scrollView", scrollView);
        v("themeButton", themeButton);
    }
    // Both handlers take no arguments and can be reached by these names.
    template <class M> static void methods(M& m) {
        m("ToggleTheme", &StoryChat::ToggleTheme);
        m("Close", &StoryChat::Close);
    }
};

ENGINE_REGISTER_COMPONENT(StoryChat, engine::Component, "StoryChat");
