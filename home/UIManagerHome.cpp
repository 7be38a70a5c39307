// The home screen itself: its build at the end of start-up, the switch between the home and
// the reading state, the counters, the back button, the store and slots entries, and the
// home side of the settings' clear-cache and reset actions.
#include "accounts/AnalyticsC.h"
#include "economy/OfferController.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/Localiz.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/SoundController.h"
#include "foundation/WaitingPopUpHandler.h"
#include "home/UIManager.h"

#include "story/BookController.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

#include <algorithm>

namespace {

// The action runs at the button's end-of-animation event, not at the press itself. A button
// missing from the layout is passed over.
void Bind(const engine::Ref<OnClickButtonAnimation>& button, UIManager& owner, std::function<void()> action) {
    if (OnClickButtonAnimation* b = button.get()) b->OnEndAnimation.add(owner, std::move(action));
}

// A unit of that kind, filled with no data and shown; a kind without a template is logged.
void ShowUnit(UIUnitsNames kind, engine::Object* parent) {
    // Creation may throw, and these calls come from button handlers, so the error is logged here
    // and the home goes on without the unit.
    try {
        if (BaseUnit* unit = PrefabFactory::CreateBaseUnit(kind, parent)) {
            unit->SetValues(std::any{});
            unit->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}

} // namespace

// Tried when Scrolling comes to rest at a nonzero end.
const std::vector<OfferType> UIManager::startOffers = {
    OfferType::FirstEntry, OfferType::HornPoor,     OfferType::Horn,       OfferType::SmilePoor,
    OfferType::Smile,      OfferType::HappyTickets, OfferType::WelcomeBack};
// Tried each time ExitRedingState brings the player home, which includes a failed launch started
// from inside a book.
const std::vector<OfferType> UIManager::exitReadingOffers = {
    OfferType::AdventureRoad, OfferType::HappyTickets, OfferType::FabulousChance};

void UIManager::Init() {
    LinkUnits();
    // A waiting pop-up that already exists is kept, so a second one is not stacked over it.
    if (!WaitingPopUpHandler::waitingPopUp) {
        try {
            if (WaitingPopUpHandler* waiting = CreateWaitingPopUp()) {
                waiting->EntryMode = ::EntryMode::DO_NOTHING;
                waiting->Show();
            }
        } catch (const std::exception& e) {
            OwnDebug::LogError(e.what());
        }
    }
    // InitMenu sets this back to 1 after it has filled the buttons and counters.
    SetSafeAreaAlpha(0);
}

void UIManager::onDisable() {
    if (storedSettings) storedSettings->setInt(ShowPolicyNewKey, 1);
}

void UIManager::onDestroy() {
    // Written here as well as in onDisable; both store the same value, so their order does not
    // matter.
    if (storedSettings) storedSettings->setInt(ShowPolicyNewKey, 1);
    MonoSingleton<UIManager>::onDestroy();
}

void UIManager::SetSafeAreaAlpha(float alpha) {
    // The fade needs an OpacityGroup on the safe area's object; without one the call changes
    // nothing.
    if (Page* area = safeArea.get())
        if (engine::OpacityGroup* group = area->getComponent<engine::OpacityGroup>()) group->setAlpha(alpha);
}

// Meant to run once: Bind adds handlers and does not replace them. The state is set first because
// the button updates below depend on it.
void UIManager::InitMenu(const std::optional<std::string>& bookId) {
    if (engine::ScrollView* banners = offerBannersParent.get()) banners->object().setActive(false);
    SetState(MenuStates::Home);
    Bind(backToReading, *this, [this] {
        if (continueReading) continueReading();
    });
    Bind(backButton, *this, [this] { OnBackButtonClicked(); });
    Bind(storeButton, *this, [this] { ToShowStore(); });
    Bind(settingsButton, *this, [this] { ShowUnit(UIUnitsNames::Settings, popUpParent.get()); });
    Bind(cardCollectionButton, *this, [this] {
        if (showCardCollection) showCardCollection();
    });
    Bind(slotsButton, *this, [this] { OnClickSlotButton(); });
    Bind(discordButton, *this, [this] {
        if (openUrl) openUrl(communityInviteUrl);
    });
    // Buttons and counters get their values while the safe area is still transparent, so the home
    // is not seen half filled.
    UpdateBackButton();
    UpdateToContinueReadingButton();
    UpdateCurrencyInfo();
    SetSafeAreaAlpha(1);
    // The launch starts before the shelves are built, and the show animations of the background
    // and safe area are skipped because the loading screen is to cover the home.
    if (bookId) {
        LoadBook(*bookId, false);
        if (installGenreModules) installGenreModules(homeBookModulesParent.get());
        return;
    }
    // Added before Show below, so the shelves are built after the safe area has appeared and its
    // event cannot be missed.
    if (Page* area = safeArea.get())
        area->PostShowAction.add(*this, [this](Page*) {
            if (installGenreModules) installGenreModules(homeBookModulesParent.get());
        });
    if (Page* bg = BG.get()) bg->Show();
    if (Page* area = safeArea.get()) area->Show();
}

// The one place where both fields are set together: IsReadingState is true exactly for
// OnReadingStories, and code that tests either must see the same answer.
void UIManager::SetState(MenuStates state) {
    currentMenuState = state;
    IsReadingState = state == MenuStates::OnReadingStories;
}

void UIManager::ToSwitchMenuOnState(bool reading) {
    ToSwitchMenuOnState(reading ? MenuStates::OnReadingStories : MenuStates::Home, bookLoadingScreen.get());
}

// The state changes before anything else because the button updates at the end, and whatever the
// hooks ask, must see the new one.
void UIManager::ToSwitchMenuOnState(MenuStates state, Page* loadingScreen) {
    SetState(state);
    BookController* session = BookC.get();
    if (state == MenuStates::Home) {
        RefreshBookPreview();
        if (session) session->PauseSoundsAndMusic();
    } else if (state == MenuStates::OnReadingStories) {
        if (session) session->ContinueSoundsAndMusic();
    }
    // Filled on first use, when the layout's references are in place. BG stands last on purpose:
    // the reading branch waits on the fade of the last layer.
    if (pagesToSwitchOnReading.empty()) pagesToSwitchOnReading = {mainWindowsParent, bottomMenuParent, BG};
    // The backdrop is the image on the background's parent: opaque black at home, fully clear
    // while reading so that the book shows through.
    if (Page* bg = BG.get())
        if (engine::Object* parent = bg->object().parent())
            if (engine::Image* backdrop = parent->getComponent<engine::Image>())
                backdrop->setColor({0, 0, 0, state == MenuStates::Home ? 1.0f : 0.0f});
    if (state == MenuStates::Home) {
        for (const engine::Ref<Page>& layer : pagesToSwitchOnReading)
            if (Page* page = layer.get()) page->Show();
        if (updateReadingProgressToDisplay) updateReadingProgressToDisplay();
        RefreshBookPreview();
    } else {
        // Each hidden layer overwrites the handle, so the wait is on BG's fade, or on that of the
        // last layer present when BG is missing.
        engine::RoutineHandle lastFade;
        for (const engine::Ref<Page>& layer : pagesToSwitchOnReading)
            if (Page* page = layer.get()) {
                page->Hide();
                lastFade = page->animationHandle();
            }
        // Waiting on the fade itself, not its end event: a launch right after a return home
        // may have it stopped, and the book must never stay under its loading screen.
        if (hideOverReading_) stopRoutine(hideOverReading_);
        // Looked up before the wait, so a chooser opened later is not the one that gets hidden.
        engine::Ref<Page> firstStory(UIManager::OpenPage(UIUnitsNames::FirstStory));
        hideOverReading_ = startRoutine(HideOverReadingAfter(lastFade, engine::Ref<Page>(loadingScreen), firstStory));
    }
    UpdateBackButton();
    UpdateToContinueReadingButton();
}

engine::Routine UIManager::HideOverReadingAfter(engine::RoutineHandle fade, engine::Ref<Page> loading,
                                                engine::Ref<Page> firstStory) {
    while (fade.running()) co_await engine::nextFrame();
    // Both references are read only after the wait, since either page may have been destroyed
    // during the fade.
    if (Page* l = loading.get()) l->Hide();
    if (Page* f = firstStory.get()) f->Hide();
}

void UIManager::RefreshBookPreview() {
    // Does nothing unless a preview is open and the hook is wired.
    if (Page* preview = UIManager::OpenPage(UIUnitsNames::BookPreview))
        if (refreshBookPreview) refreshBookPreview(preview);
}

void UIManager::UpdateCurrencyInfo() {
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    // Without a save the counters keep their text, but the ticket recovery check below still runs.
    if (save) {
        if (engine::TextElement* hearts = heartAmount.get()) hearts->setText(std::to_string(save->Hearts));
        if (engine::TextElement* tickets = ticketsAmount.get())
            tickets->setText(std::to_string(save->Tickets));
    }
    if (checkTicketRecovery) checkTicketRecovery();
}

std::optional<std::string> UIManager::LastOpenedBook() const {
    return FullBookInfo::GetLastOpenedBook();
}

void UIManager::UpdateToContinueReadingButton() {
    OnClickButtonAnimation* button = backToReading.get();
    if (!button) return;
    const std::optional<std::string> last = LastOpenedBook();
    // The button is there only when a last book exists. If that book has no preview cover, the
    // picture already shown stays.
    button->object().setActive(last.has_value());
    if (last)
        if (engine::Image* cover = coverImageOnBottomPanel.get())
            if (auto sprite = FullBookInfo::GetPreviewCover(*last)) cover->setSprite(sprite);
}

// At home one tap hides only the top page, so three open pages take three taps; while reading it
// leaves the book whatever is open. The button is refreshed afterwards because either step can
// change whether it takes taps.
void UIManager::OnBackButtonClicked() {
    switch (currentMenuState) {
    case MenuStates::Home:
        if (!pages.empty())
            if (Page* top = pages.back().get()) top->Hide();
        break;
    case MenuStates::OnReadingStories:
        ExitRedingState();
        break;
    default:
        break;
    }
    UpdateBackButton();
}

void UIManager::ExitRedingState() {
    BookController* session = BookC.get();
    // Copied before the book is closed, because the analytics call below still needs the id of the
    // book that was open.
    const std::string openBook = session ? session->BookID : std::string();
    if (session) session->CloseBook(true);
    SoundC::Play(GameSoundE::M_CloseOrReturnClick);
    if (AnalyticsC* analytics = AnalyticsC::Instance()) analytics->CloseStory(openBook);
    ToSwitchMenuOnState(MenuStates::Home, nullptr);
    // Comes after the switch, so an offer appears over the home and not over the closing book.
    OfferController::TryActivateOffer(exitReadingOffers);
}

// The spacing is counted between the cells and at both outer edges. With a width of 1000, 3
// columns and a spacing of 10 a cell is (1000 - 10 * 4) / 3 = 320. Without a manager, a canvas or
// a positive column count the result is 0, which callers must expect.
float UIManager::GetGridCellX(int columns, int spacing) {
    UIManager* m = IsExist() ? Instance() : nullptr;
    engine::Object* canvas = m ? m->CanvasRect.get() : nullptr;
    if (!canvas || columns <= 0) return 0;
    const float width = engine::RectTransform(*canvas).size().x;
    return (width - static_cast<float>(spacing) * static_cast<float>(columns + 1)) /
           static_cast<float>(columns);
}

engine::Routine UIManager::Scrolling(engine::Ref<engine::ScrollView> view, engine::RoutineHandle previous,
                                     float end) {
    for (;;) {
        // Read again each frame, since the view may be destroyed between two frames; the routine
        // then ends without trying the offers.
        engine::ScrollView* scroll = view.get();
        if (!scroll) co_return;
        const float dt = static_cast<float>(scroll->engine().time().deltaTime());
        const float position = scroll->verticalNormalizedPosition();
        // The way down to 0 is ten times as fast as the way up: a frame of 0.02 seconds moves the
        // position by 0.2 here and by 0.02 below.
        if (end == 0) {
            if (position > 0) scroll->setVerticalNormalizedPosition(position - 10 * dt);
        } else {
            // The position was read at the start of the frame, so arrival is handled one frame
            // after the last step. That step is cut at the end: from 0.99 with 0.02 to go, an end
            // of 1 gives 1 and not 1.01.
            if (position >= end) {
                // The view rests where it was sent: a spring-back left from an earlier frame
                // would carry it on past the end.
                scroll->setVerticalNormalizedPosition(end);
                scroll->stopMovement();
                // The earlier routine is stopped only on arrival, before the offers are tried.
                previous.stop();
                OfferController::TryActivateOffer(startOffers);
                co_return;
            }
            // Never past the end: a long list would be pulled beyond its top for a frame.
            scroll->setVerticalNormalizedPosition(std::min(position + dt, end));
        }
        co_await engine::nextFrame();
    }
}

void UIManager::ToShowStore() {
    // Unlike ExitRedingState this only switches the layers and pauses the sound: the book stays
    // open and no exit offers are tried.
    if (currentMenuState == MenuStates::OnReadingStories) ToSwitchMenuOnState(MenuStates::Home, nullptr);
    // An existing page is moved in front of its siblings before it is shown, or a page created
    // later could cover it. The creating hook shows a new page itself.
    if (Page* store = storePage.get()) {
        store->object().setAsLastSibling();
        store->Show();
        return;
    }
    if (createStorePage)
        storePage = createStorePage(createdPageParent.get());
    else
        OwnDebug::Log("ToShowStore: the store page is not built in this version");
}

void UIManager::UpdateStore() {
    // Before the store has been opened there is no page to rebuild, so the call does nothing.
    if (storePage && rebuildStore) rebuildStore(storePage.get());
}

void UIManager::OnClickSlotButton() {
    // The server's switch, the country exclusion and an already open slots page each end the tap
    // silently; the last keeps a second page from being created.
    if (!ServerManager::JsonData.valuesBox.toEnableSlots) return;
    if (isCountryExclusionSlot && isCountryExclusionSlot()) return;
    if (UIManager::OpenPage(UIUnitsNames::Slots)) return;
    ShowUnit(UIUnitsNames::Slots, createdPageParent.get());
}

void UIManager::PrepareUIForClearOrReset() {
    // The book is left first, so the pages are hidden from the home state.
    if (currentMenuState == MenuStates::OnReadingStories) ExitRedingState();
    // A copy, because hiding a page can change the list of open pages while it is being walked.
    const std::vector<engine::Ref<Page>> open = pages;
    for (const engine::Ref<Page>& p : open)
        if (Page* page = p.get()) page->Hide();
    UpdateBackButton();
    UpdateToContinueReadingButton();
    // The shelves are destroyed here; ResetProgress builds them again, ClearCache leaves them
    // empty because its message leads to quitting.
    if (engine::Object* modules = homeBookModulesParent.get()) engine::destroyAllChildren(*modules);
}

void UIManager::ClearCache() {
    PrepareUIForClearOrReset();
    // Must follow the preparation, which turns this button on again whenever a last book is still
    // known.
    if (OnClickButtonAnimation* button = backToReading.get()) button->object().setActive(false);
    CreateInfoPopUp(InfoConfig(Localiz::G("SettingsClearCacheSuccess"), Localiz::G("Warning"), [this] {
        if (quitApp) quitApp();
    }));
}

void UIManager::ResetProgress() {
    PrepareUIForClearOrReset();
    // Built only after the old shelves are destroyed, or they would stand there twice.
    if (installGenreModules) installGenreModules(homeBookModulesParent.get());
    CreateInfoPopUp(InfoConfig(Localiz::G("SettingsClearProgressResult"), Localiz::G("Warning")));
}
