#pragma once
// A story's poster tile in the chat catalogue: picture, name, likes and the finished mark;
// a tap that is not a drag opens the story. Fades wait until the tile is on screen.
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <memory>
#include <vector>

class StoryPoster : public engine::Component {
  public:
    using OpenAction = std::function<void(int storyId)>;
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::Object> finishedFlag;
    engine::Ref<engine::TextElement> likesText;
    engine::Ref<engine::Image> likeImage;
    engine::Color likeColor{0.93f, 0.27f, 0.42f, 1};

    int storyId() const { return _storyId; }

    void Init(const StoryModel::TableData& tableData, OpenAction openStoryPage, SpritePtr poster = nullptr);
    void Init(const StoryModel::Data& storyData, OpenAction openStoryPage);
    void InitPlug();
    void UpdateInfo(const StoryModel::Data& storyData);
    void UpdatePoster(SpritePtr sprite);
    void OnClick();
    // On screen: inside the screen and inside the viewport of the scroll area it sits in.
    bool IsVisible() const;

    void awake() override;
    void update() override;

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("finishedFlag", finishedFlag);
        v("likesText", likesText);
        v("likeImage", likeImage);
        v("likeColor", likeColor);
    }
    template <class M> static void methods(M& m) { m("OnClick", &StoryPoster::OnClick); }

  private:
    void WhenVisible(std::function<void()> action);
    void LoadFinishedFlag();
    void FadeInPicture();
    void FadeInTexts();
    engine::Routine FadePicture();

    int _storyId = 0;
    OpenAction _onClick;
    std::vector<std::function<void()>> pending_;
    bool tapBound_ = false;
};

ENGINE_REGISTER_COMPONENT(StoryPoster, engine::Component, "StoryPoster");
