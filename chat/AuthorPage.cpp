/*
 * Shows an author's profile, lets the player edit their own, and holds the small workshop view.
 * Init picks between the player's own page and someone else's, sets the buttons to match, and
 * leaves the common loading to LoadAuthor, which calls back once the profile has arrived. Another
 * author's stories are then requested one by one, and the totals grow with each reply. Replies can
 * outlive the page, so callbacks hold a Ref to it and test that before touching anything.
 */
#include "chat/AuthorPage.h"

#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/device/Device.h"
#include "foundation/OwnDebug.h"

#include <algorithm>

// ---- the page

void AuthorPage::SetButtons(bool own) {
    own_ = own;
    if (newStoryButton) newStoryButton->setActive(own);
    if (editButton) editButton->setActive(own);
    // Both subscription buttons start hidden in either mode; OnSub and OnUnsub later show one and
    // hide the other.
    if (subButton) subButton->setActive(false);
    if (unsubButton) unsubButton->setActive(false);
    if (blankButton) blankButton->setActive(!own);
}

// Requests portrait and profile separately, so either can arrive without the other. filled runs
// after the texts are set, and not at all if the page is gone, there is no connector or the reply
// is not an author.
void AuthorPage::LoadAuthor(std::function<void(const StoryModel::Author&)> filled) {
    engine::Ref<AuthorPage> self(this);
    if (StoryContainer::Main && image) {
        // The portrait callback needs just the image, so it holds a Ref to that and not to the
        // page.
        engine::Ref<engine::Image> picture = image;
        StoryContainer::Main->LoadUserImage(authorId, [picture](StoryContainer::SpritePtr sprite) {
            if (picture && sprite) picture->setSprite(sprite);
        });
    }
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    api->GetAuthor(authorId, [self, filled](bool isAuthor, const StoryModel::Author& author) {
        if (!self || !isAuthor) return;
        if (self->nameText) self->nameText->setText(author.name);
        if (self->describtionText) self->describtionText->setText(author.description);
        if (self->socialRefText) self->socialRefText->setText(author.socialRef);
        filled(author);
    });
}

void AuthorPage::Init() {
    authorId = ModuleC::UserId();
    SetButtons(true);
    engine::Ref<AuthorPage> self(this);
    LoadAuthor([self](const StoryModel::Author& author) {
        // On the player's own page this counts every story in the profile, whatever its status;
        // another author's page counts released ones.
        if (self && self->storiesCountText)
            self->storiesCountText->setText(std::to_string(author.stories.size()));
    });
}

void AuthorPage::Init(int id) {
    // The player's own id leads to the own page, with its editing buttons, even when it is reached
    // through a list of authors.
    if (id == ModuleC::UserId()) return Init();
    authorId = id;
    SetButtons(false);
    engine::Ref<AuthorPage> self(this);
    LoadAuthor([self](const StoryModel::Author& author) {
        SocketConnector* api = SocketConnector::Instance;
        if (!self || !api) return;
        // The profile arrives as a const reference, so the ids are copied before sorting. Requests
        // then go out in ascending id order, while posters are added in the order the replies come
        // in.
        std::vector<int> ids = author.stories;
        std::sort(ids.begin(), ids.end());
        // The totals must be zero before the first request goes out, because each reply adds to
        // them.
        self->likes_ = 0;
        self->stories_ = 0;
        for (int storyId : ids)
            api->GetTableData(storyId, [self](const StoryModel::TableData& row) {
                // Stories with any other status get no poster and are left out of both totals.
                if (!self || row.status != "released") return;
                AuthorPage& page = *self;
                if (page.posterTemplate && page.container) {
                    engine::Object& o = engine::instantiate(*page.posterTemplate, page.container.get());
                    o.setActive(true);
                    if (StoryPoster* poster = o.getComponent<StoryPoster>()) {
                        poster->Init(row, [self](int story) {
                            if (self) self->OpenStory(story);
                        });
                        page.posters_.emplace_back(poster);
                    }
                }
                // Totals are shown after each reply: released stories with 3 and 5 likes first
                // give 3 likes and 1 story, then 8 and 2. They are counted even when no poster
                // could be made.
                page.likes_ += static_cast<int>(row.likes.size());
                ++page.stories_;
                if (page.likesCountText) page.likesCountText->setText(std::to_string(page.likes_));
                if (page.storiesCountText) page.storiesCountText->setText(std::to_string(page.stories_));
            });
    });
}

void AuthorPage::OpenStory(int storyId) {
    // Passes this page's parent, not the page itself, as the place for the story page.
    OpenChatStoryPage(object().parent(), storyPage, storyId);
}

void AuthorPage::OpenSocialRef() {
    if (!socialRefText || socialRefText->text().empty()) return;
    // Anything but a web address is refused by the device.
    (void)engine::Device::instance().openLink(socialRefText->text());
}

void AuthorPage::OnSub() {
    // The buttons swap right after the request is sent, without waiting for an answer.
    if (SocketConnector* api = SocketConnector::Instance) api->Subscribe(authorId);
    if (subButton) subButton->setActive(false);
    if (unsubButton) unsubButton->setActive(true);
}

void AuthorPage::OnUnsub() {
    if (SocketConnector* api = SocketConnector::Instance) api->Unsubscribe(authorId);
    if (subButton) subButton->setActive(true);
    if (unsubButton) unsubButton->setActive(false);
}

void AuthorPage::OnEdit() {
    if (!editingForm) return;
    // The form is created as a child of this page, so closing the page takes the form with it.
    engine::Object& o = engine::instantiate(*editingForm, &object());
    o.setActive(true);
    AuthorInfoEditing* form = o.getComponent<AuthorInfoEditing>();
    if (!form) return;
    engine::Ref<AuthorPage> self(this);
    // The form starts from the texts now on the page, not from a new request. Its callback writes
    // the saved values back, so the page is up to date without reloading.
    form->Init(image ? image->sprite() : nullptr, nameText ? nameText->text() : std::string(),
               describtionText ? describtionText->text() : std::string(),
               socialRefText ? socialRefText->text() : std::string(),
               [self](const std::string& description, const std::string& socialRef) {
                   if (!self) return;
                   if (self->describtionText) self->describtionText->setText(description);
                   if (self->socialRefText) self->socialRefText->setText(socialRef);
               });
}

void AuthorPage::Close() {
    engine::destroy(object());
}

// ---- the editing form

void AuthorInfoEditing::Init(std::shared_ptr<const engine::Sprite> sprite, const std::string& name,
                             const std::string& description, const std::string& refurl, SaveAction callback) {
    // Portrait and name are there for display; description and link are the two values the player
    // can change.
    onSave = std::move(callback);
    if (image) image->setSprite(std::move(sprite));
    if (nameText) nameText->setText(name);
    if (descriptionInput) descriptionInput->setText(description);
    if (socialRefInput) socialRefInput->setText(refurl);
}

void AuthorInfoEditing::OnSave() {
    // Both texts are read once, so the server and the page's callback receive the same values. The
    // form is destroyed last, after its inputs and onSave have been used.
    const std::string description = descriptionInput ? descriptionInput->text() : std::string();
    const std::string link = socialRefInput ? socialRefInput->text() : std::string();
    if (SocketConnector* api = SocketConnector::Instance) api->UpdateAuthorDescription(description, link);
    if (onSave) onSave(description, link);
    engine::destroy(object());
}

void AuthorInfoEditing::Cancel() {
    // onSave is not called, so the page keeps the texts it had.
    engine::destroy(object());
}

// ---- the workshop

void AuthorWrokshop::Init(int /*authorId*/) {
    if (!container) return;
    for (size_t i = 0; i < container->childCount(); ++i)
        engine::destroy(*container->child(i));
}

void AuthorWrokshop::OpenStory(int /*id*/) {
    OwnDebug::LogWarning("OpenStory() not implemented");
}

void AuthorWrokshop::SetImage(std::shared_ptr<const engine::Sprite> sprite) {
    if (image) image->setSprite(std::move(sprite));
}
