/*
 * Fills a story tile from a table row or a story header, and starts its fades once the tile can be
 * seen. Pictures and chapter lists arrive through callbacks, which hold a Ref to the tile and test
 * it first, since the tile may be gone by then. Work that must wait for visibility goes through
 * WhenVisible, which runs it at once or queues it in pending_ for update() to run. A tap passes
 * the stored id to the action given to Init.
 */
#include "chat/StoryPoster.h"

#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "foundation/CoroutineTemplate.h"
#include "foundation/Extensions.h"
#include "foundation/PressFeedback.h"

#include <algorithm>

namespace {

void setAlpha(engine::Graphic* g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    g->setColor(c);
}

// Strict comparisons: rectangles that only share an edge do not overlap. Spans 0-100 and 100-200
// fail because 100 < 100 is false, while 0-100 and 99-200 pass.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

} // namespace

void StoryPoster::awake() {
    // The picture starts transparent white.
    if (image) image->setColor({1, 1, 1, 0});
    // The flag keeps a repeated awake from subscribing twice, which would open the story twice per
    // tap.
    if (OnClickNotDrug* tap = getComponent<OnClickNotDrug>(); tap && !tapBound_) {
        tapBound_ = true;
        engine::Ref<StoryPoster> self(this);
        tap->onClickEvent.add(*this, [self] {
            if (self) self->OnClick();
        });
    }
}

bool StoryPoster::IsVisible() const {
    if (!object().activeInHierarchy()) return false;
    const engine::Rect own = engine::RectTransform(object()).worldBounds();
    // Every scroll area above the tile must show part of it, so nested scrolls are all checked.
    // The topmost ancestor stands for the screen. A partial overlap is enough.
    for (const engine::Object* o = object().parent(); o; o = o->parent()) {
        if (const auto* scroll = o->getComponent<engine::ScrollView>()) {
            if (!overlaps(own, engine::RectTransform(scroll->viewport()).worldBounds())) return false;
        }
        if (!o->parent() &&
            !overlaps(own, engine::RectTransform(const_cast<engine::Object&>(*o)).worldBounds()))
            return false;
    }
    return true;
}

void StoryPoster::WhenVisible(std::function<void()> action) {
    if (IsVisible())
        action();
    else
        pending_.push_back(std::move(action));
}

void StoryPoster::update() {
    if (pending_.empty() || !IsVisible()) return;
    // The queue is moved out before running, because an action may call WhenVisible and append to
    // pending_, which would invalidate a loop over it.
    auto actions = std::move(pending_);
    pending_.clear();
    for (auto& a : actions)
        a();
}

void StoryPoster::Init(const StoryModel::TableData& row, OpenAction openStoryPage, SpritePtr poster) {
    _storyId = row.id;
    if (image) {
        if (poster) {
            image->setSprite(poster);
            image->setColor({1, 1, 1, 1});
        } else {
            // Without a ready sprite the picture object stays off until one loads; if the load
            // yields nothing, it remains off.
            image->object().setActive(false);
            if (StoryContainer* stories = StoryContainer::Main) {
                engine::Ref<StoryPoster> self(this);
                stories->LoadSmallPoster(row.id, [self](StoryContainer::SpritePtr sprite) {
                    if (!self || !sprite || !self->image) return;
                    self->image->setSprite(sprite);
                    self->image->object().setActive(true);
                    self->WhenVisible([self] {
                        if (self) self->FadeInPicture();
                    });
                });
            }
        }
    }
    if (nameText) nameText->setText(row.name);
    const int user = ModuleC::UserId();
    const bool liked = std::find(row.likes.begin(), row.likes.end(), user) != row.likes.end();
    if (likeImage) likeImage->setColor(liked ? likeColor : engine::Color{1, 1, 1, 1});
    if (likesText) likesText->setText(Extensions::FormatNumber(static_cast<int32_t>(row.likes.size())));
    // Alpha has to be zeroed before WhenVisible, which may start the fade immediately; the other
    // way round, this would wipe out the fade's first step.
    setAlpha(nameText.get(), 0);
    setAlpha(likesText.get(), 0);
    engine::Ref<StoryPoster> self(this);
    WhenVisible([self] {
        if (self) self->FadeInTexts();
    });
    LoadFinishedFlag();
    _onClick = std::move(openStoryPage);
    if (OnClickNotDrug* tap = getComponent<OnClickNotDrug>()) tap->Enable = true;
}

// This overload leaves the likes and the text alpha alone, since the header path sets only the
// name, the full poster, the finished mark and the tap action.
void StoryPoster::Init(const StoryModel::Data& data, OpenAction openStoryPage) {
    _storyId = data.id;
    if (nameText) nameText->setText(data.name);
    if (StoryContainer* stories = StoryContainer::Main) {
        engine::Ref<StoryPoster> self(this);
        stories->LoadPoster(data.id, [self](StoryContainer::SpritePtr sprite) {
            if (!self || !sprite || !self->image) return;
            self->image->setSprite(sprite);
            self->WhenVisible([self] {
                if (self) self->FadeInPicture();
            });
        });
    }
    LoadFinishedFlag();
    _onClick = std::move(openStoryPage);
}

// Blanks the visible parts; the story id and the tap action keep their values.
void StoryPoster::InitPlug() {
    if (image) image->setSprite(std::shared_ptr<const engine::Sprite>());
    if (nameText) nameText->setText("");
    if (likesText) likesText->setText("");
    if (finishedFlag) finishedFlag->setActive(false);
}

void StoryPoster::UpdateInfo(const StoryModel::Data& data) {
    if (nameText) nameText->setText(data.name);
}

void StoryPoster::UpdatePoster(SpritePtr sprite) {
    if (image) image->setSprite(std::move(sprite));
}

void StoryPoster::OnClick() {
    if (_onClick) _onClick(_storyId);
}

void StoryPoster::LoadFinishedFlag() {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<StoryPoster> self(this);
    const int id = _storyId;
    api->GetChaptersTableData(id, true, [self, id](const SocketConnector::ChapterRows& rows) {
        if (!self || !self->finishedFlag) return;
        const ChatStories::ReadingStory* rs = ModuleC::ReadingRecord(id);
        // With 5 chapters, a last ended chapter of 5 shows the mark and 4 hides it. A story with
        // no reading record hides it too.
        self->finishedFlag->setActive(rs && rs->lastEndedChapter >= static_cast<int>(rows.size()));
    });
}

void StoryPoster::FadeInPicture() {
    // Checked again because an earlier action from the same batch may have switched the tile off.
    if (object().activeInHierarchy()) startRoutine(FadePicture());
}

engine::Routine StoryPoster::FadePicture() {
    constexpr double duration = 0.7;
    double t = 0;
    while (t < duration) {
        setAlpha(image.get(), static_cast<float>(t / duration));
        co_await engine::nextFrame();
        t += engine().time().deltaTime();
    }
    // The loop ends once t reaches 0.7, so its last write falls short of 1; this line makes the
    // picture fully opaque.
    setAlpha(image.get(), 1);
}

void StoryPoster::FadeInTexts() {
    if (!object().activeInHierarchy()) return;
    if (nameText) CoroutineTemplate::ChangeAlpha(*this, 0.3f, *nameText, 1.0f);
    if (likesText) CoroutineTemplate::ChangeAlpha(*this, 0.3f, *likesText, 1.0f);
}
