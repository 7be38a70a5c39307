/*
 * Progress goes from static calls through the one LoadingScreen reference to that screen's bar and
 * text, then out through ProgressChanged; with no screen alive those calls do nothing. SetValues
 * fills a screen and starts the routine that holds the logo back until the catalogue is there.
 * OnFinishedLoading chooses where the run begins, and its paths all lead to
 * LoadingScreenHideInitMenu, directly or by way of the warning pop-up. That step destroys the
 * screen and hands over to the InitMenu hook.
 */
#include "foundation/startup/GameloadingScreenHandler.h"

#include "engine/base/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/TextLayout.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/PackedSprites.h"
#include "story/ServerManager.h"

#include <algorithm>

// Returns null, leaving LoadingScreen as it was, when the created unit is not of this class.
GameloadingScreenHandler* GameloadingScreenHandler::CreateGameLoadingScreen(engine::Object* parent) {
    BaseUnit* unit = CreateUnitOfKind(UIUnitsNames::GameLoading, parent);
    auto* screen = dynamic_cast<GameloadingScreenHandler*>(unit);
    if (!screen) return nullptr;
    LoadingScreen = screen;
    screen->SetValues(LoadingValues(0.0f));
    return screen;
}

// Halves go to the even neighbour: 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so
// "38%".
std::string GameloadingScreenHandler::ProgressText(float value) {
    return engine::number::formatFloat(engine::number::roundHalfEven(value * 100.0f)) + "%";
}

void GameloadingScreenHandler::Apply(float value) {
    if (engine::Image* bar = loadingLianeImage.get()) bar->setFillAmount(value);
    if (engine::TextElement* text = percentText.get()) text->setText(ProgressText(value));
}

void GameloadingScreenHandler::SetLoadingProgress(float value) {
    if (GameloadingScreenHandler* screen = LoadingScreen.get()) {
        screen->Apply(value);
        ProgressChanged.invoke(value);
    }
}

// The first 15% is granted before any book is loaded, and the books share the rest: 1 of 4 gives
// 0.15 + 0.2125 = 0.3625, shown as "36%". The zero test also avoids a division by zero.
float GameloadingScreenHandler::PreviewProgress(int availableBook, int loadedBook) {
    if (availableBook == 0) return 0.15f;
    return 0.15f + 0.85f * static_cast<float>(loadedBook) / static_cast<float>(availableBook);
}

void GameloadingScreenHandler::UpdateLoadingProgress(int availableBook, int loadedBook) {
    SetLoadingProgress(PreviewProgress(availableBook, loadedBook));
}

Page* GameloadingScreenHandler::SetValues(const std::any& data) {
    // The pointer form of any_cast gives null for other data, so a call without LoadingValues
    // leaves the bar alone but still sets up the logo and background.
    if (const auto* values = std::any_cast<LoadingValues>(&data)) {
        Apply(values->value);
        ProgressChanged.invoke(values->value);
    }
    // A screen made after the catalogue arrived shows the logo at once.
    catalogueReceived_ = ServerManager::HasCatalogue();
    // Covers a catalogue that arrives later. It only sets the flag; LogoRoutine sees it and does
    // the drawing.
    ServerManager::ServerStoriesJSONDataEvent.add(
        *this, [this](const ServerStoriesJSONData&) { catalogueReceived_ = true; });
    // Hidden before the routine starts: with the catalogue there already it shows the logo
    // in its first step.
    if (engine::Image* logoImage = logo.get()) logoImage->object().setActive(false);
    // SetValues may run more than once on a screen; without this stop, two logo routines would be
    // running side by side.
    if (logoRoutine_) stopRoutine(logoRoutine_);
    if (object().activeInHierarchy()) logoRoutine_ = startRoutine([this] { return LogoRoutine(); });
    if (engine::AspectRatioFitter* fitter = object().getComponentInChildren<engine::AspectRatioFitter>()) {
        if (engine::Image* image = fitter->getComponent<engine::Image>()) {
            if (auto sprite = LoadPackedSprite(BackgroundSprite)) image->setSprite(sprite);
            image->setPreserveAspect(false);
            image->setType(engine::ImageType::Simple);
        }
    }
    return this;
}

engine::Routine GameloadingScreenHandler::LogoRoutine() {
    co_await engine::waitWhile([this] { return !catalogueReceived_; });
    // Fetched after the wait, as the image may have gone in the meantime. The sprite name below is
    // also read only now, because it comes with the catalogue.
    engine::Image* logoImage = logo.get();
    if (!logoImage) co_return;
    const std::string name = ServerManager::JsonData.valuesBox.gameLogoSpriteName;
    // If the sprite cannot be loaded, the image is still shown, with the sprite it already had.
    if (auto sprite = LoadPackedSprite(LogoFolder + name)) logoImage->setSprite(sprite);
    logoImage->object().setActive(true);
}

// Entries that list the tag add their books in order: {A} and {B, C} give A, B, C. Repeats are
// kept, and OnFinishedLoading decides by the length of this list.
std::vector<std::string> GameloadingScreenHandler::StartBooksFor(const ServerStoriesJSONData& catalogue,
                                                                 const std::string& tag) {
    std::vector<std::string> books;
    for (const StartBooksData& entry : catalogue.StartBooks)
        if (std::find(entry.langTag.begin(), entry.langTag.end(), tag) != entry.langTag.end())
            books.insert(books.end(), entry.books.begin(), entry.books.end());
    return books;
}

std::string GameloadingScreenHandler::FirstStoryWarning(const ServerStoriesJSONData& catalogue,
                                                        const std::string& tag) {
    std::string message = Localiz::G("ProgressSavingWarning");
    // Looks through the whole catalogue, not just the start books; one book translated by machine
    // into this language is enough to add the line.
    const bool machineTranslated =
        std::any_of(catalogue.Books.begin(), catalogue.Books.end(),
                    [&](const ServerBookData& book) { return book.IsBookAITranslated(tag); });
    if (machineTranslated) message += "\n" + Localiz::G("AITranslatedWarning");
    return message;
}

// Start books matter only on a first load: one is opened at once, two or more lead to the warning
// and the chooser. With none, on a later load or without a save system, the home opens with no
// book.
void GameloadingScreenHandler::OnFinishedLoading() {
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    if (save && save->isFirstLoad) {
        const std::vector<std::string> books =
            StartBooksFor(ServerManager::JsonData, LocalizController::CurrentLanguageTag());
        if (books.size() == 1) {
            LoadingScreenHideInitMenu(books.front());
            return;
        }
        if (books.size() >= 2) {
            CreateInfoPopUpAndFirstStoryPopUp();
            return;
        }
    }
    LoadingScreenHideInitMenu(std::nullopt);
}

// Also works with no screen alive: the menu hook is then simply called.
void GameloadingScreenHandler::LoadingScreenHideInitMenu(const std::optional<std::string>& bookID) {
    if (GameloadingScreenHandler* screen = LoadingScreen.get()) {
        screen->Hide();
        screen->engine().destroy(screen->object());
    }
    // Cleared before the hook runs, so progress reported while the home is being built no longer
    // reaches the destroyed screen.
    LoadingScreen = nullptr;
    if (InitMenu) InitMenu(bookID);
}

// The loading screen stays up for now; it is taken down in ToCreateFirstStoryPopUp, which the
// pop-up's config carries as its action.
void GameloadingScreenHandler::CreateInfoPopUpAndFirstStoryPopUp() {
    InfoConfig config(FirstStoryWarning(ServerManager::JsonData, LocalizController::CurrentLanguageTag()),
                      [] { ToCreateFirstStoryPopUp(); });
    config.textAlignmentOptions = engine::text_align::Justified | engine::text_align::Middle;
    InfoPopUpHandler::Create(config);
}

// The home is built first, with no book opened, and the chooser is asked for after it.
void GameloadingScreenHandler::ToCreateFirstStoryPopUp() {
    LoadingScreenHideInitMenu(std::nullopt);
    if (ShowFirstStoryChooser) ShowFirstStoryChooser();
}

void GameloadingScreenHandler::HideTopAndBottomParts() {
    if (Page* top = topPart.get()) top->Hide();
    if (Page* bottom = bottomPart.get()) bottom->Hide();
}
