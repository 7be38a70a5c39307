/*
 * Collects a story's texts, language, genre and poster, checks them, and either creates a story or
 * updates an existing one. One of the two Init overloads must run first: it fills the inputs,
 * chooses the create or save button and sets whether the genre can be changed. OnCreate and OnSave
 * both pass through Checked before sending. Saving writes into the header held by StoryContainer
 * and refreshes the StoryInfo page, while a picked poster reaches that page at once.
 */
#include "chat/StoryInfoEditing.h"

#include "chat/ChatFailure.h"
#include "chat/GenreSelection.h"
#include "chat/ImageFromGallery.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "chat/StoryInfo.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Utf8.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

namespace {

void Spinner(bool on) {
    if (LoadingView* loading = LoadingView::Instance()) on ? loading->Show() : loading->Hide();
}

// Points into the module's own list, so use it at once rather than keep it. Null when there is no
// module.
const LanguageSO* Languages() {
    return ModuleC::Instance ? &ModuleC::Instance->Language : nullptr;
}

// Without a module the limits are those of a default ChapterSettingsGO.
ChapterSettingsGO Limits() {
    return ModuleC::Instance ? ModuleC::Instance->ChapterSettings : ChapterSettingsGO{};
}

// A missing input reads as empty text, which CheckTexts then rejects if it is the name.
std::string TextOf(const engine::Ref<engine::InputField>& input) {
    return input ? input->text() : std::string();
}

void SetText(const engine::Ref<engine::InputField>& input, const std::string& text) {
    if (input) input->setText(text);
}

} // namespace

// Stops at the first failure: name before description, bad words before length, empty name last.
// An empty name with an overlong description therefore reports "chat_excess_of_limit", not
// "chat_name_empty". An empty description is accepted.
std::string StoryInfoEditing::CheckTexts(const std::string& name, const std::string& description) {
    const ChapterSettingsGO limits = Limits();
    // Counts decoded characters, not bytes, so a two-byte letter uses one place. A text exactly at
    // the limit passes.
    auto longer = [](const std::string& text, int limit) {
        return static_cast<int>(engine::utf8::decode(text).size()) > limit;
    };
    if (Censor::HaveBadWords(name)) return "chat_bad_words";
    if (longer(name, limits.StoryNameLimit)) return "chat_excess_of_limit";
    if (Censor::HaveBadWords(description)) return "chat_bad_words";
    if (longer(description, limits.DescriptionCharLimit)) return "chat_excess_of_limit";
    if (name.empty()) return "chat_name_empty";
    return {};
}

// Shows the reason in a toast when a check fails. The false result tells OnCreate and OnSave to
// stop, leaving the screen open with its texts.
bool StoryInfoEditing::Checked() {
    const std::string failed = CheckTexts(TextOf(nameInput), TextOf(descriptionInput));
    if (failed.empty()) return true;
    if (Tost* toast = Tost::Instance.get()) toast->Show(Localiz::G(failed));
    return false;
}

// Reads the caption, not the selected entry, because when editing a story its language is written
// to the caption alone.
std::string StoryInfoEditing::Language() const {
    return languageDropdown && languageDropdown->captionText ? languageDropdown->captionText->text()
                                                             : std::string();
}

// Prepares an empty form. The previous view is kept for OnBack, which makes it active again.
void StoryInfoEditing::Init(int genre, bool newStory, engine::Object& previous) {
    genreId = genre;
    previousView = &previous;
    newStory_ = newStory;
    ShowGenreName(*this, genreId, genreName);
    // Must come before setValue below, since it is what fills the list that the index refers to.
    SetupLanguageDropdown();
    if (createButton) createButton->setActive(newStory);
    if (saveButton) saveButton->setActive(!newStory);
    if (newStory) {
        SetText(nameInput, "");
        SetText(descriptionInput, "");
        if (languageDropdown && Languages())
            languageDropdown->setValue(Languages()->GetIndexByTag(LocalizController::CurrentLanguageTag()));
        if (inputImage) inputImage->setSprite(Getter::GetSprite("poster"));
        posterSprite = nullptr; // the placeholder is only shown
    }
    // The genre was chosen on the way here, so OpenGenreSelection does nothing in this mode.
    genreButtonActive = false;
}

// Fills the form from the header in StoryContainer, not from the page's labels. With no loaded
// header it starts from a default one: empty texts and genre 0.
void StoryInfoEditing::Init(StoryInfo& info) {
    storyInfo = &info;
    previousView = &info.object();
    newStory_ = false;
    StoryContainer* stories = StoryContainer::Main;
    // A copy, so typing here changes nothing in the shared header until OnSave.
    const StoryModel::Data header = stories && stories->Data() ? *stories->Data() : StoryModel::Data{};
    genreId = header.genreId;
    if (inputImage && stories) inputImage->setSprite(stories->Poster());
    SetText(nameInput, header.name);
    SetText(descriptionInput, header.description);
    ShowGenreName(*this, genreId, genreName);
    // Runs before the caption is set, because it puts the first language of the list there and
    // would overwrite the story's own.
    SetupLanguageDropdown();
    // The caption shows the story's language; the selected entry stays as it was.
    if (languageDropdown) {
        if (languageDropdown->captionText) languageDropdown->captionText->setText(header.language);
        if (languageDropdown->captionImage && Languages())
            languageDropdown->captionImage->setSprite(Languages()->GetSpriteByName(header.language));
    }
    if (createButton) createButton->setActive(false);
    if (saveButton) saveButton->setActive(true);
    genreButtonActive = true;
}

// Rebuilds the list from the module's languages. Clearing first keeps a second Init from doubling
// the entries, and without a module the list stays empty.
void StoryInfoEditing::SetupLanguageDropdown() {
    if (!languageDropdown) return;
    languageDropdown->clearOptions();
    const LanguageSO* languages = Languages();
    if (!languages) return;
    std::vector<engine::Dropdown::Option> options;
    for (const LanguageSO::Language& language : languages->languagesList)
        options.push_back({language.name, language.sprite});
    languageDropdown->addOptions(options);
    // front() below needs at least one entry.
    if (options.empty()) return;
    if (languageDropdown->captionText) languageDropdown->captionText->setText(options.front().text);
    if (languageDropdown->captionImage) {
        languageDropdown->captionImage->setSprite(options.front().image);
        languageDropdown->captionImage->setEnabled(true);
    }
}

// Changes the id and the label together; the shared header gets the new genre in OnSave.
void StoryInfoEditing::UpdateGenre(int genre) {
    genreId = genre;
    ShowGenreName(*this, genreId, genreName);
}

void StoryInfoEditing::OnNewGenre(int genre) {
    UpdateGenre(genre);
}

// Passes this object and the current genre to the selection screen, then hides this one. It is
// hidden, not destroyed, so the texts already typed are kept.
void StoryInfoEditing::OpenGenreSelection() {
    if (!genreButtonActive) return;
    engine::Object& screen = PrefabFactory::CreatePrefab(genreSelection, object().parent());
    screen.setActive(true);
    if (GenreSelection* selection = screen.getComponent<GenreSelection>())
        selection->Init(object(), genreId, *this);
    object().setActive(false);
}

void StoryInfoEditing::OpenExplorer() {
    ImageFromGallery* gallery = ImageFromGallery::Instance();
    if (!gallery) return;
    // The picker answers later, possibly after this screen has been closed, hence the Ref.
    engine::Ref<StoryInfoEditing> self(this);
    gallery->GetImage(PosterWidth, PosterHeight, [self](ImageFromGallery::SpritePtr picture) {
        if (self) self->OnPosterPicked(std::move(picture));
    });
}

// A null picture keeps the present poster.
void StoryInfoEditing::OnPosterPicked(std::shared_ptr<engine::Sprite> picture) {
    if (!picture) return;
    posterSprite = std::move(picture);
    if (inputImage) inputImage->setSprite(posterSprite);
    // Editing: the page and its tile take the new poster at once, before any save.
    if (!newStory_ && storyInfo) storyInfo->UpdatePoster(posterSprite);
}

// After the checks, the story is created, its header loaded under the new id, and the chapter
// editor opened on chapter 1. The spinner runs from the request until that editor has been opened.
void StoryInfoEditing::OnCreate() {
    OwnDebug::Log("Create story", 0);
    if (!Checked()) return;
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    Spinner(true);
    // The texts are read now and the reply captures nothing of this screen, so it works even if
    // the screen is gone. With no picture picked for a new story, posterSprite is null.
    api->CreateStory(genreId, TextOf(nameInput), TextOf(descriptionInput), Language(), posterSprite,
                     [](int id) {
                         StoryContainer* stories = StoryContainer::Main;
                         if (!stories) return Spinner(false);
                         stories->LoadData(
                             id,
                             [id](const StoryModel::Data&) {
                                 ModuleC* module = ModuleC::Instance.get();
                                 if (!module) return Spinner(false);
                                 module->OpenConstuctor(id, 1);
                                 Spinner(false);
                                 if (module->MyStoriesPage) engine::destroy(*module->MyStoriesPage);
                                 // Cleared after the page is destroyed, so that later tests of the
                                 // pointer, such as in StoryInfo::Back, find no page.
                                 module->MyStoriesPage = nullptr;
                             },
                             [] { ChatStories::ShowFailure(); });
                     });
}

// With no loaded header there is nothing to write into, and the screen stays open.
void StoryInfoEditing::OnSave() {
    if (!Checked()) return;
    StoryContainer* stories = StoryContainer::Main;
    if (!stories || !stories->Data()) return;
    // A reference, so the assignments below change the container's own header, which later readers
    // of Data() see.
    StoryModel::Data& header = *stories->Data();
    header.name = TextOf(nameInput);
    header.description = TextOf(descriptionInput);
    header.language = Language();
    header.genreId = genreId;
    // Sends the picture on display, whether loaded or newly picked, rather than posterSprite. The
    // cast is needed because the image hands out a pointer to a const sprite.
    if (SocketConnector* api = SocketConnector::Instance)
        api->SendStory(header,
                       std::const_pointer_cast<engine::Sprite>(inputImage ? inputImage->sprite() : nullptr));
    if (storyInfo) {
        // Also raises OnInfoChanged. The page is updated from the local header without waiting for
        // the server's answer.
        storyInfo->UpdateInfo(header);
        storyInfo->object().setActive(true);
    }
    engine::destroy(object());
}

// Hides this screen without destroying it, so its contents survive a return.
void StoryInfoEditing::OnBack() {
    if (previousView) previousView->setActive(true);
    object().setActive(false);
}

// Drops the typed texts, as the header is written in OnSave alone. The page that opened the editor
// was never hidden, so it needs no reactivating.
void StoryInfoEditing::OnCancel() {
    engine::destroy(object());
}
