#pragma once
// The line views of the chat reader: a base and four kinds (text and picture lines of a
// hero, narration text and narration picture), the curtain that fades a new line in, the
// text bubble sizing and the full-screen picture view.
#include "chat/BubbleOnClick.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextElement.h"

#include <optional>

// Fades its opacity group in over fadeTime when a line is added with fade.
class Curtain : public engine::Component {
  public:
    float fadeTime = 0.4f;
    engine::Ref<engine::OpacityGroup> group;

    void Open(bool fade);

    void awake() override;
    template <class V> void fields(V& v) { v("fadeTime", fadeTime); }

  private:
    engine::Routine FadeIn();
    engine::RoutineHandle fade_;
};

// A picture shown over the whole reader; a tap on it fades it away.
class FullscreenImage : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> bg;

    void ToFullscreen(std::shared_ptr<const engine::Sprite> sprite);
    void FromFullscreen();

    void awake() override;
    template <class V> void fields(V& v) { v("image", image); }
    template <class M> static void methods(M& m) { m("FromFullscreen", &FullscreenImage::FromFullscreen); }

  private:
    engine::Routine Fade(float from, float to, bool hideAtEnd);
    void SetAlpha(float a);
    engine::RoutineHandle fade_;
};

// Sizes a text bubble to its text, wrapping at maxSize.
class CustomBubble : public engine::Component {
  public:
    float maxSize = 700;
    engine::Vec2 padding{60, 40}; // around the text, both sides together
    engine::Ref<engine::Object> textRect;
    engine::Ref<engine::LayoutElement> layoutElement;

    void Init();

    void start() override;
    // maxSize from the width of the bubble's parent.
    void FitToParent();
    template <class V> void fields(V& v) {
        v("maxSize", maxSize);
        v("padding", padding);
        v("textRect", textRect);
        v("layoutElement", layoutElement);
    }
};

// Gives the line's own rectangle the bubble's height plus a bottom margin.
class SizeByBubble : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    engine::Ref<CustomBubble> bubble;
    float bottom = 20;

    void Init();
    template <class V> void fields(V& v) {
        v("target", target);
        v("bubble", bubble);
        v("bottom", bottom);
    }
};

class ReplicaView : public engine::Component {
  public:
    using Replica = StoryModel::ChapterData::Replica;
    using Hero = StoryModel::Data::Hero;

    const Replica& replica() const { return replica_; }
    const std::optional<Hero>& hero() const { return hero_; }

    virtual void Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreenImage,
                      bool fade);
    virtual void UpdateReplica(int index, const Replica& replica, const Hero* hero);
    virtual void UpdateIndex(int index);
    virtual void Unselect();
    // Fills only what the line's height depends on (no pictures, no fade, no selection) and
    // works out that height, for measuring a line that is not shown on a probe whose widths
    // are laid out.
    virtual void FillForMeasure(const Replica& replica, const Hero* hero);
    int index() const { return index_; }

    // The line's click target (found under the view when the template names none).
    engine::Ref<BubbleOnClick> bubbleOnClick;

  protected:
    BubbleOnClick* Bubble();
    // The hero's avatar into `image`, through the story container.
    void LoadAvatar(engine::Ref<engine::Image> image);
    void LoadPicture(engine::Ref<engine::Image> image);

    Replica replica_;
    std::optional<Hero> hero_;
    int index_ = 0;
};

class TextReplicaView : public ReplicaView {
  public:
    engine::Ref<engine::TextElement> authorName;
    engine::Ref<engine::TextElement> text;
    engine::Ref<engine::Image> image;
    engine::Ref<Curtain> curtain;
    engine::Ref<SizeByBubble> sizeBy;

    void Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreenImage,
              bool fade) override;
    void UpdateReplica(int index, const Replica& replica, const Hero* hero) override;
    void UpdateIndex(int index) override;
    void FillForMeasure(const Replica& replica, const Hero* hero) override;

    template <class V> void fields(V& v) {
        v("authorName", authorName);
        v("text", text);
        v("image", image);
        v("curtain", curtain);
        v("sizeBy", sizeBy);
    }

  private:
    void Fill();
    void FillTexts();
};

class ImageReplicaView : public ReplicaView {
  public:
    engine::Ref<engine::TextElement> authorName;
    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Image> image;
    engine::Ref<Curtain> curtain;
    engine::Ref<FullscreenImage> fullscreenImage;

    void Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreen,
              bool fade) override;
    void UpdateReplica(int index, const Replica& replica, const Hero* hero) override;
    void UpdateIndex(int index) override;
    void ToFulscreen();

    template <class V> void fields(V& v) {
        v("authorName", authorName);
        v("heroImage", heroImage);
        v("image", image);
        v("curtain", curtain);
    }
    template <class M> static void methods(M& m) { m("ToFulscreen", &ImageReplicaView::ToFulscreen); }

  private:
    void Fill();
};

class NorrationTextView : public ReplicaView {
  public:
    engine::Ref<engine::TextElement> text;
    engine::Ref<Curtain> curtain;
    engine::Ref<engine::Object> layoutGroup;

    void Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreenImage,
              bool fade) override;
    void UpdateReplica(int index, const Replica& replica, const Hero* hero) override;
    void FillForMeasure(const Replica& replica, const Hero* hero) override;

    template <class V> void fields(V& v) {
        v("text", text);
        v("curtain", curtain);
        v("layoutGroup", layoutGroup);
    }

  private:
    void Fill();
};

class NorrationImageView : public ReplicaView {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<Curtain> curtain;
    engine::Ref<FullscreenImage> fullscreenImage;

    void Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreen,
              bool fade) override;
    void ToFulscreen();

    template <class V> void fields(V& v) {
        v("image", image);
        v("curtain", curtain);
    }
    template <class M> static void methods(M& m) { m("ToFulscreen", &NorrationImageView::ToFulscreen); }
};

ENGINE_REGISTER_COMPONENT(Curtain, engine::Component, "Curtain");
ENGINE_REGISTER_COMPONENT(FullscreenImage, engine::Component, "FullscreenImage");
ENGINE_REGISTER_COMPONENT(CustomBubble, engine::Component, "CustomBubble");
ENGINE_REGISTER_COMPONENT(SizeByBubble, engine::Component, "SizeByBubble");
ENGINE_REGISTER_COMPONENT(ReplicaView, engine::Component, "ReplicaView");
ENGINE_REGISTER_COMPONENT(TextReplicaView, ReplicaView, "TextReplicaView");
ENGINE_REGISTER_COMPONENT(ImageReplicaView, ReplicaView, "ImageReplicaView");
ENGINE_REGISTER_COMPONENT(NorrationTextView, ReplicaView, "NorrationTextView");
ENGINE_REGISTER_COMPONENT(NorrationImageView, ReplicaView, "NorrationImageView");
