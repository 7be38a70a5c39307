#pragma once
// A writer of chat stories: picture, name, description, a social link that opens in the
// browser, counters of stories and likes, and, for another author, a poster for each of
// their released stories. The player's own page has the new-story and edit buttons; the
// edit button opens a small form for the description and the link.
#include "chat/StoryModel.h"
#include "chat/StoryPoster.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AuthorPage : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::TextElement> describtionText;
    engine::Ref<engine::TextElement> socialRefText;
    engine::Ref<engine::TextElement> followingCountText;
    engine::Ref<engine::TextElement> followersCountText;
    engine::Ref<engine::TextElement> storiesCountText;
    engine::Ref<engine::TextElement> likesCountText;
    engine::Ref<engine::Object> subButton;
    engine::Ref<engine::Object> unsubButton;
    engine::Ref<engine::Object> posterTemplate; // kept inactive
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> newStoryButton;
    engine::Ref<engine::Object> editButton;
    engine::Ref<engine::Object> blankButton;
    engine::Ref<engine::Object> editingForm; // kept inactive
    std::string storyPage = "ChatStoryPage";
    int authorId = 0;

    // The player's own page.
    void Init();
    // Another author's page; the player's own id gives the own page.
    void Init(int id);
    void OnEdit();
    void OpenSocialRef();
    void OnSub();
    void OnUnsub();
    void OpenStory(int storyId);
    // Back to the screen under the page.
    void Close();

    bool ownPage() const { return own_; }
    const std::vector<engine::Ref<StoryPoster>>& posters() const { return posters_; }

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("describtionText", describtionText);
        v("socialRefText", socialRefText);
        v("followingCountText", followingCountText);
        v("followersCountText", followersCountText);
        v("storiesCountText", storiesCountText);
        v("likesCountText", likesCountText);
        v("subButton", subButton);
        v("unsubButton", unsubButton);
        v("posterTemplate", posterTemplate);
        v("container", container);
        v("newStoryButton", newStoryButton);
        v("editButton", editButton);
        v("blankButton", blankButton);
        v("editingForm", editingForm);
        v("storyPage", storyPage);
    }
    template <class M> static void methods(M& m) {
        m("OnEdit", &AuthorPage::OnEdit);
        m("OpenSocialRef", &AuthorPage::OpenSocialRef);
        m("OnSub", &AuthorPage::OnSub);
        m("OnUnsub", &AuthorPage::OnUnsub);
        m("Close", &AuthorPage::Close);
    }

  private:
    void LoadAuthor(std::function<void(const StoryModel::Author&)> filled);
    void SetButtons(bool own);
    bool own_ = false;
    int likes_ = 0;
    int stories_ = 0;
    std::vector<engine::Ref<StoryPoster>> posters_;
};

// The own page's form for the description and the social link.
class AuthorInfoEditing : public engine::Component {
  public:
    using SaveAction = std::function<void(const std::string& description, const std::string& socialRef)>;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::InputField> descriptionInput;
    engine::Ref<engine::InputField> socialRefInput;
    SaveAction onSave;

    void Init(std::shared_ptr<const engine::Sprite> sprite, const std::string& name,
              const std::string& description, const std::string& refurl, SaveAction callback);
    // Sends both texts as they stand, hands them to the page and closes.
    void OnSave();
    void Cancel();

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("descriptionInput", descriptionInput);
        v("socialRefInput", socialRefInput);
    }
    template <class M> static void methods(M& m) {
        m("OnSave", &AuthorInfoEditing::OnSave);
        m("Cancel", &AuthorInfoEditing::Cancel);
    }
};

// A workshop view of an author that nothing opens.
class AuthorWrokshop : public engine::Component {
  public:
    engine::Ref<engine::TextElement> authorName;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Object> posterTemplate;
    engine::Ref<engine::Object> container;

    void Init(int authorId);
    void OpenStory(int id);
    void SetImage(std::shared_ptr<const engine::Sprite> sprite);

    template <class V> void fields(V& v) {
        v("authorName", authorName);
        v("image", image);
        v("posterTemplate", posterTemplate);
        v("container", container);
    }
};

ENGINE_REGISTER_COMPONENT(AuthorPage, engine::Component, "AuthorPage");
ENGINE_REGISTER_COMPONENT(AuthorInfoEditing, engine::Component, "AuthorInfoEditing");
ENGINE_REGISTER_COMPONENT(AuthorWrokshop, engine::Component, "AuthorWrokshop");
