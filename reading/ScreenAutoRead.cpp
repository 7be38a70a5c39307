#include "reading/ScreenAutoRead.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "economy/ShowCardPopUp.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "home/UIManager.h"
#include "reading/ChoiceUIData.h"
#include "reading/EndChapterHandler.h"
#include "reading/UIBookInfo.h"
#include "story/BookController.h"
#include "story/FullBookInfo.h"

#include <functional>

namespace {

bool On(const engine::Object* o) { return o && o->activeInHierarchy(); }

UIManager* Home() { return UIManager::IsExist() ? UIManager::Instance() : nullptr; }

// The end page on screen, when there is one.
EndChapterHandler* OpenEndPage(engine::Engine& engine) {
    EndChapterHandler* found = nullptr;
    engine.visitAll([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        if (auto* page = o.getComponent<EndChapterHandler>()) found = page;
        return !found;
    });
    return found;
}

// The close button of the front pop-up over the home, when it has one.
engine::Object* FrontCloseButton(UIManager& home) {
    engine::Object* parent = home.popUpParent.get();
    for (size_t i = parent ? parent->childCount() : 0; i-- > 0;) {
        engine::Object& front = *parent->child(i);
        if (!front.activeInHierarchy() || front.isPendingDestroy()) continue;
        engine::Object* close = nullptr;
        front.visit([&](engine::Object& o) {
            if (close || !o.activeInHierarchy()) return false;
            if (o.name() == "CloseButton") close = &o;
            return !close;
        });
        return close;
    }
    return nullptr;
}

} // namespace

bool ScreenAutoRead::tapOnTop(engine::Object* target) {
    engine::UiSystem* ui = engine::UiSystem::of(engine());
    if (!ui || !On(target)) return false;
    const engine::Rect bounds = engine::RectTransform(*target).worldBounds();
    if (bounds.w <= 0 || bounds.h <= 0) return false;
    engine::Object* hit = ui->hitTest(bounds.center());
    if (!hit || !(hit == target || hit->isChildOf(*target))) return false;
    return ui->tap(*target);
}

bool ScreenAutoRead::Tap() {
    UIBookInfo* screen = UIBookInfo::Instance;
    if (!screen || !screen->BookIsOpened) return false;
    // A chapter read to its end moves on by its end page only.
    if (state_ != State::Reading || chapters_.back().finished) return true;
    engine::Object* next = On(screen->unsensoredNextButton.get()) ? screen->unsensoredNextButton.get()
                                                                  : screen->ContinueHandlerWrapper.get();
    return tapOnTop(next);
}

bool ScreenAutoRead::Pick(int entry) {
    UIBookInfo* screen = UIBookInfo::Instance;
    if (!screen) return false;
    if (engine::Object* window = screen->WardrobeTF.get(); On(window)) {
        if (screen->WardrobeChosenVariant != entry) {
            engine::Object* item = nullptr;
            if (screen->WardrobeIsFullGrowth())
                item = window->findPath(entry == 0 ? "SelectionPanel/Left" : "SelectionPanel/Right");
            else if (entry >= 0 && static_cast<size_t>(entry) < screen->WardrobePentagons.size())
                item = screen->WardrobePentagons[static_cast<size_t>(entry)].get();
            tapOnTop(item);
            return false;
        }
        return tapOnTop(window->findChild("AcceptButton"));
    }
    const std::shared_ptr<ChoiceUIData> choice = screen->ChoiceUIStruct;
    if (!choice || entry < 0 || static_cast<size_t>(entry) >= choice->Entries.size()) return false;
    const ChoiceUIEntry& button = choice->Entries[static_cast<size_t>(entry)];
    // A locked entry takes no pointer; only the reader goes there, by the button's own step.
    if (engine::Object* root = button.RootGO.get(); root && On(root->findChild("LockIcon"))) {
        if (button.Handler) button.Handler();
        return true;
    }
    return tapOnTop(button.RootGO.get());
}

bool ScreenAutoRead::passIntroWindow() {
    UIBookInfo* screen = UIBookInfo::Instance;
    if (!screen || !screen->BookIsOpened) return false;
    for (engine::Object* window : {screen->ChooseYourLookTF.get(), screen->TypeYourNameTF.get()})
        if (On(window)) {
            // A tap reaches its button in the next frame; the window is given time to go.
            if (introFrames_++ % kIntroTapEvery == 0) tapOnTop(window->findChild("AcceptButton"));
            return true;
        }
    introFrames_ = 0;
    return false;
}

bool ScreenAutoRead::passCardViewer() {
    ShowCardPopUp* viewer = nullptr;
    engine().visitAll([&](engine::Object& o) {
        if (viewer || !o.activeInHierarchy()) return false;
        if (auto* v = o.getComponent<ShowCardPopUp>(); v && !o.isPendingDestroy()) viewer = v;
        return !viewer;
    });
    if (!viewer) {
        cardFrames_ = 0;
        return false;
    }
    if (cardFrames_++ % kIntroTapEvery == 0) {
        engine::Button* own = viewer->ownButton.get();
        tapOnTop(own ? &own->object() : &viewer->object());
    }
    return true;
}

void ScreenAutoRead::begin() {
    UIManager* home = Home();
    AIReader* reader = AIReader::instance;
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    if (!home || !reader || !save) return fail("the main scene has no home, automatic reader or save");
    // Every chapter and price open to the reader.
    save->Data.VIPSubscriptionState = true;
    save->UseCurrencies({{EShopSection::Hearts, 100000}, {EShopSection::Tickets, 1000}});
    reader->hand = this;
    reader->Working = true;
    chaptersSeen_ = reader->ChaptersFinished;
    chapters_.push_back(AutoReadChapter::Numbered(1));
    state_ = State::Reading;
    // From the first chapter, whatever the save holds of the book.
    home->LoadBook(bookId, true);
}

void ScreenAutoRead::finishChapter() {
    AIReader* reader = AIReader::instance;
    AutoReadChapter& chapter = chapters_.back();
    chapter.finished = true;
    chapter.fragments = reader->TakeFragmentsReached();
    chapter.branches = std::move(reader->BranchesTaken);
    reader->BranchesTaken.clear();
    chapterFrames_ = 0;
}

void ScreenAutoRead::fail(const std::string& why) {
    if (chapters_.empty()) chapters_.push_back(AutoReadChapter::Numbered(1));
    chapters_.back().errors.push_back(why);
    state_ = State::Done;
    if (AIReader::instance) AIReader::instance->Working = false;
}

void ScreenAutoRead::update() {
    if (state_ == State::Done) return;
    UIManager* home = Home();
    BookController* book = AIReader::instance ? AIReader::instance->BC() : nullptr;
    if (state_ == State::WaitForHome) {
        // The start-up ends at the home screen or in a first book it opened itself.
        // The home must stay still for a moment: a first book's launch starts after it shows.
        if (!home || GameloadingScreenHandler::LoadingScreen) {
            homeFrames_ = 0;
            return;
        }
        if (book && book->IsOpeningRightNow) {
            homeFrames_ = 0;
            home->ExitRedingState();
            return;
        }
        if (home->currentMenuState != MenuStates::Home) {
            homeFrames_ = 0;
            return;
        }
        // What the home shows over itself (the day's gift, a message) is closed first, as a
        // player does: a book launched under it would read under that pop-up.
        if (!home->HomeIsClear()) {
            homeFrames_ = 0;
            if (introFrames_++ % kIntroTapEvery == 0) tapOnTop(FrontCloseButton(*home));
            return;
        }
        introFrames_ = 0;
        if (++homeFrames_ >= kHomeSettleFrames) begin();
        return;
    }

    AIReader* reader = AIReader::instance;
    if (!reader || !book) return fail("the automatic reader or the reading session is gone");
    if (++chapterFrames_ > maxFramesPerChapter) return fail("the chapter did not end");
    if (passIntroWindow() || passCardViewer()) return;

    if (reader->ChaptersFinished > chaptersSeen_) {
        chaptersSeen_ = reader->ChaptersFinished;
        finishChapter();
    }
    EndChapterHandler* page = OpenEndPage(engine());
    if (launching_) {
        // The page goes once the next chapter has opened; once that chapter's reading has
        // begun, a page still up is the old one.
        if (page && reader->FragmentsReached.empty()) return;
        launching_ = false;
        if (page) {
            engine::destroy(page->object());
            return;
        }
    }
    if (!chapters_.back().finished) {
        // A branch ended at the chapter's end: the reader has gone back to a branch point
        // under the page, which is put away.
        if (page) engine::destroy(page->object());
        return;
    }
    if (leaving_) {
        if (!page && home && home->currentMenuState == MenuStates::Home) state_ = State::Done;
        return;
    }
    const bool nextChapter = static_cast<int>(chapters_.size()) < FullBookInfo::GetAvailableChapters(bookId);
    if (!page) {
        // The last branch ended where no page comes (a restart or checkpoint jump, a choice
        // already passed): the way the page would take, without it.
        book->CloseBook(true);
        book->WriteBackLoadData(); // the next chapter's position, kept by the session
        if (nextChapter && home) {
            home->LoadBook(bookId, false);
            nextChapterStarted();
        } else {
            if (home) home->ExitRedingState();
            leaving_ = true;
        }
        return;
    }
    // The chapter is read: the next one for its tickets, or the way out after the last.
    ButtonTemplateHandler* next = nextChapter ? page->continueButton.get() : nullptr;
    if (next && On(&next->object())) {
        // The reader moved the session on after the page had written the book's record:
        // the save takes the next chapter's position before the page launches it.
        book->WriteBackLoadData();
        if (pressPageButton(*page, next->object(), [page] { page->OnClickedToContinue(); })) nextChapterStarted();
        return;
    }
    if (ButtonTemplateHandler* exit = page->exitButton.get(); exit && On(&exit->object()))
        if (pressPageButton(*page, exit->object(), [page] { page->ToExit(); })) leaving_ = true;
}

bool ScreenAutoRead::pressPageButton(EndChapterHandler& page, engine::Object& button,
                                     const std::function<void()>& action) {
    if (tapOnTop(&button)) return true;
    engine::UiSystem* ui = engine::UiSystem::of(engine());
    engine::Object* hit = ui ? ui->hitTest(engine::RectTransform(button).worldBounds().center()) : nullptr;
    if (hit && (hit == &page.object() || hit->isChildOf(page.object()))) return false; // still sliding in
    // Something outside the page draws over its button: the button's own action.
    action();
    return true;
}

void ScreenAutoRead::nextChapterStarted() {
    launching_ = true;
    chapters_.push_back(AutoReadChapter::Numbered(static_cast<int>(chapters_.size()) + 1));
}

void ScreenAutoRead::onDestroy() {
    if (AIReader::instance && AIReader::instance->hand == this) AIReader::instance->hand = nullptr;
}
