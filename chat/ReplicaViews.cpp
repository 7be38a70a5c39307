/*
 * Shows the lines of a chat story, as text or pictures, with their fade-ins, bubble sizes and the
 * full-screen picture. ReplicaView stores the line and its hero, and the derived views call its
 * Init or UpdateReplica first, because their own filling reads what it stored. Pictures are
 * requested from StoryContainer::Main and set when they arrive. FillForMeasure puts in the texts
 * without requesting pictures, so that a line can be sized on its own.
 */
#include "chat/ReplicaViews.h"

#include "chat/BubbleOnClick.h"

#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

// --- Curtain ---

void Curtain::awake() {
    group = getComponent<engine::OpacityGroup>();
    if (!group) group = &object().addComponent<engine::OpacityGroup>();
}

void Curtain::Open(bool fade) {
    fade_.stop();
    if (!group) return;
    // A routine runs only when there is a fade to show. Without one, with a fadeTime of zero or on
    // an inactive object, the line goes straight to full opacity and cannot be left transparent.
    if (!fade || fadeTime <= 0 || !object().activeInHierarchy()) {
        group->setAlpha(1);
        return;
    }
    group->setAlpha(0);
    fade_ = startRoutine(FadeIn());
}

engine::Routine Curtain::FadeIn() {
    double t = 0;
    while (t < fadeTime) {
        if (group) group->setAlpha(static_cast<float>(t / fadeTime));
        co_await engine::nextFrame();
        t += engine().time().deltaTime();
    }
    // The loop ends on the first frame at or past fadeTime without setting an alpha for it, so the
    // last value is set here. With fadeTime 1 and frames of 0.4 s, the alphas are 0, 0.4 and 0.8,
    // then 1.
    if (group) group->setAlpha(1);
}

// --- FullscreenImage ---

void FullscreenImage::awake() {
    if (!bg) bg = getComponent<engine::Image>();
}

void FullscreenImage::SetAlpha(float a) {
    for (engine::Image* g : {image.get(), bg.get()}) {
        if (!g) continue;
        // Only the alpha is replaced, so the picture and its background keep their own colours.
        engine::Color c = g->color();
        c.a = a;
        g->setColor(c);
    }
}

void FullscreenImage::ToFullscreen(std::shared_ptr<const engine::Sprite> sprite) {
    // Switched on first, because a finished FromFullscreen leaves the object inactive.
    object().setActive(true);
    if (image) {
        image->setSprite(std::move(sprite));
        image->setPreserveAspect(true);
    }
    fade_.stop();
    SetAlpha(0);
    fade_ = startRoutine(Fade(0, 1, false));
}

void FullscreenImage::FromFullscreen() {
    if (!object().activeInHierarchy()) return;
    fade_.stop();
    fade_ = startRoutine(Fade(1, 0, true));
}

engine::Routine FullscreenImage::Fade(float from, float to, bool hideAtEnd) {
    constexpr double duration = 0.2;
    double t = 0;
    while (t < duration) {
        // At 0.05 s, a quarter of the duration, a closing fade from 1 to 0 gives 1 + (0 - 1) *
        // 0.25 = 0.75.
        SetAlpha(from + (to - from) * static_cast<float>(t / duration));
        co_await engine::nextFrame();
        t += engine().time().deltaTime();
    }
    SetAlpha(to);
    if (hideAtEnd) object().setActive(false);
}

// --- bubble sizing ---

void CustomBubble::start() {
    FitToParent();
}

void CustomBubble::FitToParent() {
    // The bubble's text may take the parent's width less 160: in a parent 1000 wide it wraps at
    // 840.
    if (engine::Object* parent = object().parent()) maxSize = engine::RectTransform(*parent).width() - 160;
}

void CustomBubble::Init() {
    // The wrap width is the one the bubble gets on screen, also when it is sized before its
    // first frame (a line shown or measured as soon as it is made).
    FitToParent();
    if (!textRect) return;
    engine::TextElement* text = textRect->getComponent<engine::TextElement>();
    if (!text) return;
    // Takes back the width set for an earlier, wrapped text, so that a shorter one is not held at
    // it.
    if (layoutElement) layoutElement->setPreferredWidth(-1);
    // Natural width first; wrap at maxSize only when the text is wider.
    float width = text->preferredWidth();
    if (width > maxSize) {
        width = maxSize;
        if (layoutElement) layoutElement->setPreferredWidth(maxSize);
    }
    engine::RectTransform textRt(*textRect);
    // The width is set before the height is asked for, since the height of a wrapped text follows
    // from its width. With maxSize 840, a text 1000 wide becomes 840 wide, and the bubble 840 plus
    // padding.x.
    textRt.setSizeWithCurrentAnchors(0, width);
    textRt.setSizeWithCurrentAnchors(1, text->preferredHeight());
    engine::RectTransform own(object());
    own.setSizeWithCurrentAnchors(0, width + padding.x);
    own.setSizeWithCurrentAnchors(1, textRt.height() + padding.y);
}

void SizeByBubble::Init() {
    if (bubble) bubble->Init();
    if (!target) return;
    engine::RectTransform t(*target);
    // A target below the origin has a negative y, which adds to the height: with bottom 10, a
    // target 80 high at y -30 gives 10 + (80 + 30) = 120.
    const float height = bottom + (t.height() - t.localPosition().y);
    engine::RectTransform(object()).setSizeWithCurrentAnchors(1, height);
    if (auto* element = getComponent<engine::LayoutElement>()) element->setPreferredHeight(height);
}

// --- line views ---

BubbleOnClick* ReplicaView::Bubble() {
    // Looked up on first need and then kept.
    if (!bubbleOnClick) bubbleOnClick = object().getComponentInChildren<BubbleOnClick>(true);
    return bubbleOnClick.get();
}

void ReplicaView::Init(int index, const Replica& replica, const Hero* hero, FullscreenImage*, bool fade) {
    index_ = index;
    replica_ = replica;
    // The hero is copied, so the view does not depend on the caller's pointer later; a line
    // without a hero clears the previous one.
    hero_ = hero ? std::optional<Hero>(*hero) : std::nullopt;
    // Lines shown all at once (the editor's) can be selected; the reader's fade in and cannot.
    if (BubbleOnClick* bubble = Bubble()) bubble->Init(index, !fade);
}

void ReplicaView::UpdateReplica(int index, const Replica& replica, const Hero* hero) {
    index_ = index;
    replica_ = replica;
    hero_ = hero ? std::optional<Hero>(*hero) : std::nullopt;
    // An update has no fade flag and makes the bubble selectable in every case, unlike Init.
    if (BubbleOnClick* bubble = Bubble()) bubble->Init(index, true);
}

void ReplicaView::UpdateIndex(int index) {
    index_ = index;
    if (BubbleOnClick* bubble = Bubble()) bubble->Init(index, true);
}

// Stores only what the texts need; the index and the bubble's selection state stay as they were.
void ReplicaView::FillForMeasure(const Replica& replica, const Hero* hero) {
    replica_ = replica;
    hero_ = hero ? std::optional<Hero>(*hero) : std::nullopt;
}

void ReplicaView::Unselect() {
    if (BubbleOnClick* bubble = Bubble()) bubble->Unselect();
}

void ReplicaView::LoadAvatar(engine::Ref<engine::Image> image) {
    StoryContainer* container = StoryContainer::Main;
    if (!container || !hero_ || !image) return;
    // The handler holds the image and not the view, and tests it on arrival, as the line may be
    // gone by then. An empty sprite leaves the current picture in place.
    container->LoadHeroImage(hero_->id, hero_->imageName, [image](StoryContainer::SpritePtr sprite) {
        if (image && sprite) image->setSprite(sprite);
    });
}

void ReplicaView::LoadPicture(engine::Ref<engine::Image> image) {
    StoryContainer* container = StoryContainer::Main;
    if (!container || !image) return;
    container->LoadChapterImage(replica_.imageName, [image](StoryContainer::SpritePtr sprite) {
        if (image && sprite) image->setSprite(sprite);
    });
}

void TextReplicaView::FillTexts() {
    // The empty string wipes the name of an earlier hero when the new line has none.
    if (authorName) authorName->setText(hero_ ? hero_->name : std::string());
    if (text) text->setText(replica_.text);
}

void TextReplicaView::Fill() {
    FillTexts();
    LoadAvatar(image);
    // Sized last, because the bubble takes its measures from the text just set.
    if (sizeBy) sizeBy->Init();
}

void TextReplicaView::FillForMeasure(const Replica& replica, const Hero* hero) {
    ReplicaView::FillForMeasure(replica, hero);
    FillTexts();
    if (sizeBy) sizeBy->Init();
}

void TextReplicaView::Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreen,
                           bool fade) {
    ReplicaView::Init(index, replica, hero, fullscreen, fade);
    Fill();
    if (curtain) curtain->Open(fade);
}

void TextReplicaView::UpdateReplica(int index, const Replica& replica, const Hero* hero) {
    ReplicaView::UpdateReplica(index, replica, hero);
    // The curtain is not opened again, so an edited line changes in place without a new fade.
    Fill();
}

void TextReplicaView::UpdateIndex(int index) {
    ReplicaView::UpdateIndex(index);
}

void ImageReplicaView::Fill() {
    if (authorName) authorName->setText(hero_ ? hero_->name : std::string());
    LoadPicture(image);
    LoadAvatar(heroImage);
}

void ImageReplicaView::Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreen,
                            bool fade) {
    ReplicaView::Init(index, replica, hero, fullscreen, fade);
    // The base Init ignores this pointer, so it is kept here for ToFulscreen.
    fullscreenImage = fullscreen;
    Fill();
    if (curtain) curtain->Open(fade);
}

void ImageReplicaView::UpdateReplica(int index, const Replica& replica, const Hero* hero) {
    ReplicaView::UpdateReplica(index, replica, hero);
    Fill();
}

void ImageReplicaView::UpdateIndex(int index) {
    ReplicaView::UpdateIndex(index);
}

void ImageReplicaView::ToFulscreen() {
    // Passes on the sprite the image holds at this moment; nothing is loaded again.
    if (fullscreenImage && image) fullscreenImage->ToFullscreen(image->sprite());
}

void NorrationTextView::Fill() {
    if (text) text->setText(replica_.text);
    // Comes after the text is set, so that the group's layout input is worked out from the new
    // text.
    if (layoutGroup) engine::calculateLayoutInput(*layoutGroup);
}

void NorrationTextView::FillForMeasure(const Replica& replica, const Hero* hero) {
    ReplicaView::FillForMeasure(replica, hero);
    Fill();
}

void NorrationTextView::Init(int index, const Replica& replica, const Hero* hero, FullscreenImage* fullscreen,
                             bool fade) {
    ReplicaView::Init(index, replica, hero, fullscreen, fade);
    if (text) text->setText(replica_.text);
    if (curtain) curtain->Open(fade);
    if (layoutGroup) engine::calculateLayoutInput(*layoutGroup);
}

void NorrationTextView::UpdateReplica(int index, const Replica& replica, const Hero* hero) {
    ReplicaView::UpdateReplica(index, replica, hero);
    Fill();
}

void NorrationImageView::Init(int index, const Replica& replica, const Hero* hero,
                              FullscreenImage* fullscreen, bool fade) {
    ReplicaView::Init(index, replica, hero, fullscreen, fade);
    fullscreenImage = fullscreen;
    // Needs the base Init to have run, since the image name is read from the stored replica.
    LoadPicture(image);
    if (curtain) curtain->Open(fade);
}

void NorrationImageView::ToFulscreen() {
    if (fullscreenImage && image) fullscreenImage->ToFullscreen(image->sprite());
}
