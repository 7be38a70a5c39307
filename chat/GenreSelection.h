#pragma once
// The genre chips of the chat backend's genre list. GenreSelection is the grid an author
// picks a story's genre in: for a new story, then Next to the story's information; when
// editing, then save back to the editing screen. GenreView is one chip (also the chip of
// the catalogue's genre strip).
#include "chat/StoryModel.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>
#include <vector>

class StoryInfoEditing;

class GenreView : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::Object> selection;
    StoryModel::Genre genre;
    std::function<void(int genreId)> onSelect;

    int Id() const { return genre.id; }
    void Init(const StoryModel::Genre& g, std::function<void(int)> select);
    void Select();
    void Unselect();
    bool Selected() const { return selection && selection->activeSelf(); }

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("selection", selection);
    }
    template <class M> static void methods(M& m) { m("Select", &GenreView::Select); }
};

class GenreSelection : public engine::Component {
  public:
    engine::Ref<engine::Object> genreView; // the chip template
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> saveButton;
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color disabledColor{0.42f, 0.39f, 0.5f, 1};
    std::string storyInfoEditingPref = "ChatStoryInfoEditing";
    std::vector<engine::Ref<GenreView>> genreViews;
    int selectedGenreId = 0;
    engine::Ref<engine::Object> previousView;
    bool loaded = false;
    engine::Ref<StoryInfoEditing> storyInfoEditing;

    // A new story.
    void Init(engine::Object& previous);
    // Editing: the story's genre selected; saving hands the new one to the editing screen.
    void Init(engine::Object& previous, int genreId, StoryInfoEditing& editing);
    void Setup(std::function<void()> callback);
    void OnSelect(int id);
    void ActivateButton();
    void Next();
    void Back();
    void OnSave();

    template <class V> void fields(V& v) {
        v("genreView", genreView);
        v("container", container);
        v("nextButton", nextButton);
        v("saveButton", saveButton);
        v("activeColor", activeColor);
        v("disabledColor", disabledColor);
        v("storyInfoEditingPref", storyInfoEditingPref);
    }
    template <class M> static void methods(M& m) {
        m("Next", &GenreSelection::Next);
        m("Back", &GenreSelection::Back);
        m("OnSave", &GenreSelection::OnSave);
    }
};

// Asks for the genre list and puts the localised name of genre `genreId` into `label`
// ("" when the list lacks it), unless `owner` is gone by then.
void ShowGenreName(engine::Component& owner, int genreId, engine::Ref<engine::TextElement> label);

ENGINE_REGISTER_COMPONENT(GenreView, engine::Component, "GenreView");
ENGINE_REGISTER_COMPONENT(GenreSelection, engine::Component, "GenreSelection");
