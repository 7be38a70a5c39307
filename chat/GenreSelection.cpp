/*
 * Builds the genre chips and keeps one of them chosen while an author sets a story's genre. Both
 * Init forms hold their button disabled until Setup has received the genres and made the chips,
 * then select the first genre or the story's present one. A chip reports its id to OnSelect, which
 * stores it in selectedGenreId; Next and OnSave read it from there. Next hides this screen so that
 * it can be returned to, while Back and OnSave destroy it.
 */
#include "chat/GenreSelection.h"

#include "chat/SocketConnector.h"
#include "chat/StoryInfoEditing.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

void ShowGenreName(engine::Component& owner, int genreId, engine::Ref<engine::TextElement> label) {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<engine::Component> alive(&owner);
    api->GetGenres([alive, genreId, label](const std::vector<StoryModel::Genre>& genres) {
        if (!alive || !label) return;
        // Stays empty when no genre matches, and is still written, so the label does not keep the
        // name of an earlier genre.
        std::string name;
        for (const StoryModel::Genre& genre : genres)
            if (genre.id == genreId) {
                name = Localiz::G(genre.name);
                break;
            }
        label->setText(name);
    });
}

void GenreView::Init(const StoryModel::Genre& g, std::function<void(int)> select) {
    genre = g;
    onSelect = std::move(select);
    if (nameText) nameText->setText(Localiz::G(genre.name));
}

// The callback has to run before the highlight is switched on: GenreSelection::OnSelect clears the
// highlight of every chip, this one included, so the reverse order would leave the chosen chip
// unmarked.
void GenreView::Select() {
    if (onSelect) onSelect(genre.id);
    if (selection) selection->setActive(true);
}

void GenreView::Unselect() {
    if (selection) selection->setActive(false);
}

void GenreSelection::Setup(std::function<void()> callback) {
    if (loaded) return;
    genreViews.clear();
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    // Marked only once a connector exists, so a call made without one can be repeated, and before
    // the reply, so that a second call cannot add the chips twice.
    loaded = true;
    engine::Ref<GenreSelection> self(this);
    api->GetGenres([self, callback](const std::vector<StoryModel::Genre>& genres) {
        if (!self) return;
        for (const StoryModel::Genre& genre : genres) {
            if (!self->genreView || !self->container) break;
            engine::Object& chip = engine::instantiate(*self->genreView, self->container.get());
            chip.setActive(true);
            GenreView* view = chip.getComponent<GenreView>();
            if (!view) continue;
            view->Init(genre, [self](int id) {
                if (self) self->OnSelect(id);
            });
            // A fresh chip starts without a highlight, whatever state the template was saved in.
            view->Unselect();
            self->genreViews.emplace_back(view);
        }
        if (callback) callback();
    });
}

void GenreSelection::Init(engine::Object& previous) {
    previousView = &previous;
    if (nextButton) {
        // Next has to wait for the list, since until then selectedGenreId may not hold any genre
        // from it.
        nextButton->setInteractable(false);
        nextButton->object().setActive(true);
    }
    if (saveButton) saveButton->object().setActive(false);
    engine::Ref<GenreSelection> self(this);
    Setup([self] {
        if (!self) return;
        if (self->nextButton) self->nextButton->setInteractable(true);
        for (auto& view : self->genreViews)
            if (view) view->Unselect();
        // Selecting through the chip also runs OnSelect, so selectedGenreId and the highlight
        // agree from the start. An empty list selects nothing.
        if (!self->genreViews.empty() && self->genreViews.front()) self->genreViews.front()->Select();
    });
}

void GenreSelection::Init(engine::Object& previous, int genreId, StoryInfoEditing& editing) {
    previousView = &previous;
    storyInfoEditing = &editing;
    if (nextButton) nextButton->object().setActive(false);
    if (saveButton) {
        saveButton->object().setActive(true);
        saveButton->setInteractable(false);
    }
    engine::Ref<GenreSelection> self(this);
    // The id is captured because the list may arrive after this call has returned. The matching
    // chip is selected as if tapped, so saving without another tap hands back the same genre.
    Setup([self, genreId] {
        if (!self) return;
        if (self->saveButton) self->saveButton->setInteractable(true);
        for (auto& view : self->genreViews)
            if (view && view->Id() == genreId) {
                view->Select();
                break;
            }
    });
}

void GenreSelection::OnSelect(int id) {
    selectedGenreId = id;
    // Clears every chip instead of tracking the previous one; the tapped chip lights itself after
    // this returns.
    for (auto& view : genreViews)
        if (view) view->Unselect();
    ActivateButton();
}

void GenreSelection::ActivateButton() {
    if (nextButton) nextButton->setInteractable(true);
}

void GenreSelection::Next() {
    // The information screen is created on the first Next, beside this one under the same parent,
    // and kept, so coming back and pressing Next again reuses it with the newly selected genre.
    if (!storyInfoEditing) {
        engine::Object& screen = PrefabFactory::CreatePrefab(storyInfoEditingPref, object().parent());
        storyInfoEditing = screen.getComponent<StoryInfoEditing>();
    }
    if (!storyInfoEditing) return;
    storyInfoEditing->object().setActive(true);
    storyInfoEditing->Init(selectedGenreId, true, object());
    object().setActive(false);
}

void GenreSelection::Back() {
    if (previousView) previousView->setActive(true);
    engine::destroy(object());
}

// The genre is handed over before the editing screen is shown, and this screen is destroyed last
// because its fields are still needed until then.
void GenreSelection::OnSave() {
    if (previousView) previousView->setActive(true);
    if (storyInfoEditing) {
        storyInfoEditing->UpdateGenre(selectedGenreId);
        storyInfoEditing->object().setActive(true);
    }
    engine::destroy(object());
}
