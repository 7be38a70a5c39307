#pragma once
// A story's name, description, language, genre and poster: with a create button for a new
// story (which then opens the chapter editor on chapter 1), or a save button when editing
// the information of a story from its page.
#include "chat/ImageFromGallery.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Texture.h"

#include <memory>
#include <string>

class StoryInfo;

class StoryInfoEditing : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    static constexpr int PosterWidth = ImageFromGallery::PosterWidth;
    static constexpr int PosterHeight = ImageFromGallery::PosterHeight;

    engine::Ref<engine::Image> inputImage;
    engine::Ref<engine::InputField> nameInput;
    engine::Ref<engine::InputField> descriptionInput;
    engine::Ref<engine::TextElement> genreName;
    std::string genreSelection = "ChatGenreSelection";
    engine::Ref<engine::Dropdown> languageDropdown;
    engine::Ref<engine::Object> createButton;
    engine::Ref<engine::Object> saveButton;
    engine::Ref<StoryInfo> storyInfo;
    std::shared_ptr<engine::Sprite> posterSprite;
    int genreId = 0;
    bool genreButtonActive = false;
    engine::Ref<engine::Object> previousView;

    // A new story, from the genre selection's Next.
    void Init(int genre, bool newStory, engine::Object& previous);
    // Editing the story of that page.
    void Init(StoryInfo& info);
    void UpdateGenre(int genre);
    void OnNewGenre(int genre);
    void SetupLanguageDropdown();

    void OpenExplorer();
    // The picture the gallery picker returned (a sprite of the whole cropped picture).
    void OnPosterPicked(std::shared_ptr<engine::Sprite> picture);
    void OpenGenreSelection();
    void OnCreate();
    void OnSave();
    void OnBack();
    void OnCancel();

    // The localisation key of the first failing check of a story's texts; "" when all pass.
    static std::string CheckTexts(const std::string& name, const std::string& description);

    template <class V> void fields(V& v) {
        v("inputImage", inputImage);
        v("nameInput", nameInput);
        v("descriptionInput", descriptionInput);
        v("genreName", genreName);
        v("genreSelection", genreSelection);
        v("languageDropdown", languageDropdown);
        v("createButton", createButton);
        v("saveButton", saveButton);
    }
    template <class M> static void methods(M& m) {
        m("OpenExplorer", &StoryInfoEditing::OpenExplorer);
        m("OpenGenreSelection", &StoryInfoEditing::OpenGenreSelection);
        m("OnCreate", &StoryInfoEditing::OnCreate);
        m("OnSave", &StoryInfoEditing::OnSave);
        m("OnBack", &StoryInfoEditing::OnBack);
        m("OnCancel", &StoryInfoEditing::OnCancel);
    }

  private:
    bool Checked();
    std::string Language() const;
    bool newStory_ = false;
};

ENGINE_REGISTER_COMPONENT(StoryInfoEditing, engine::Component, "StoryInfoEditing");
