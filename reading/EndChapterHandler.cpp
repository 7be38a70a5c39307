/*
 * Settles a finished chapter or book in the save and runs its page. SetValues does the settling:
 * it picks one book record, marks the chapter finished, saves, fills texts and buttons, then
 * subscribes to the home screen's load event. ShowUnits comes after it and waits on wasShown,
 * which listeners on the page and its panels set. Continuing checks the tickets and hands the
 * price to a book load, whose success event hides the page; leaving goes through HideAndExit,
 * after an advert or directly. Button, advert and load callbacks hold a Ref and test it, as the
 * page may be gone.
 */
#include "reading/EndChapterHandler.h"

#include "accounts/AnalyticsC.h"
#include "accounts/ServerManager.h"
#include "economy/PurchaseSourceEnum.h"
#include "economy/StoreHandler.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/FitCoverImage.h"
#include "foundation/GlobalTime.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"
#include "home/UIManager.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string replacePlaceholder(std::string text, const std::string& value) {
    static const std::string marker = "{0}";
    // The search resumes after the inserted value, so a value that itself holds {0} is not
    // expanded again and cannot loop forever. With 7, "{0} of {0}" becomes "7 of 7".
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}

bool isCoverWithoutTitle(const std::string& bookName) {
    const AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(bookName);
    return book && book->IsCoverWithoutTitle();
}

UIManager* homeManager() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

} // namespace

EndChapterHandler* EndChapterHandler::CreateEndChapter() {
    return dynamic_cast<EndChapterHandler*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::EndChapterPage, PrefabFactory::parentPopUp()));
}

// The session's save wins over the global one. SetValues therefore stores config before its first
// call here, and the result can still be null.
SaveLoadSystem* EndChapterHandler::saveSystem() const {
    if (config.bookController && config.bookController->SaveLoad) return config.bookController->SaveLoad;
    return SaveLoadSystem::Instance;
}

int EndChapterHandler::ticketBalance() const {
    const SaveLoadSystem* save = saveSystem();
    return save ? save->Tickets : 0;
}

std::string EndChapterHandler::bonusText(int hearts) const {
    return replacePlaceholder(Localiz::G("EndChapterRewardTextSep"), std::to_string(hearts));
}

Page* EndChapterHandler::SetValues(const std::any& data) {
    // The pointer form of any_cast gives null for an empty any or another type, so bad input
    // throws before a member has changed.
    const auto* given = std::any_cast<EndChapterConfig>(&data);
    if (!given) throw std::runtime_error("EndChapterConfig for EndChapterPage is Null!");

    const ValuesBox& values = ServerManager::JsonData.valuesBox;
    isVip = StoryContentLinks::Current().VipState();
    skipEndChapterAdInHearts = values.skipEndChapterAdInHearts;
    chapterCostInTickets = values.chapterCostInTickets;
    vipHeartsX = values.vipHeartsX;
    // The VIP factor is applied once here, so later code uses the amount as it is: 5 hearts with
    // vipHeartsX 2 become 10, and without VIP stay 5.
    endChapterBonusInHearts = values.endChapterBonusInHearts * (isVip ? vipHeartsX : 1);

    if (!listensToPostShow_) {
        listensToPostShow_ = true;
        PostShowAction.add(*this, [this](Page*) { wasShown = true; });
    }

    config = *given;
    bookName = config.bookID;
    if (engine::Image* cover = coverImage.get())
        FitCoverImage::FitCover(cover->object(), FullBookInfo::IsDate(bookName),
                                isCoverWithoutTitle(bookName));

    // The session's copy of the record is the one that is written back into the save, so
    // it is the one changed while that session has the book open.
    BookController* session = config.bookController;
    SaveLoadSystem* save = saveSystem();
    const bool sessionRecord = session && session->BookID == bookName;
    // Takes the changes when neither the session nor the save has a record, so the steps below
    // need no null test; these changes are not saved.
    BookLoadData scratch;
    BookLoadData* record = sessionRecord ? &session->GetBookLoadData() : nullptr;
    if (!record && save) record = save->FindBookData(bookName);
    if (!record) record = &scratch;

    const int availableChapters = FullBookInfo::GetAvailableChapters(bookName);
    std::vector<int>& startedAndFinished = record->StartedAndFinishedChapters;
    // Index 0 is the started chapter and index 1 the finished one. A short list is padded with
    // zeros before both are used: {4, 3} becomes {4, 4} and chapter 4 is the finished one, while
    // an empty list gives 0.
    if (startedAndFinished.size() < 2) startedAndFinished.resize(2, 0);
    startedAndFinished[1] = startedAndFinished[0];
    const int finishedChapter = startedAndFinished[1];

    if (save) {
        if (!save->Data.Stats) save->Data.Stats = UserStats{};
        std::vector<ReadingTraker>& tracker = save->Data.Stats->ReadingTrakerList;
        // Looked up before the new entry is added; afterwards the search would match that entry
        // and report a first reading as a repeat.
        isChapterReadBefore = std::any_of(tracker.begin(), tracker.end(), [&](const ReadingTraker& entry) {
            return std::get<0>(entry) == bookName && std::get<1>(entry) == finishedChapter;
        });
        tracker.emplace_back(bookName, finishedChapter, GlobalTime::CurrentLocalDateTime());
    }

    // With a whole book ended, the progress is left to the session's FinishBook. Otherwise chapter
    // 4 of 10 gives Pause, and 10 of 10 gives LastAvailableChapter, which hides the continue
    // button below.
    if (config.isEndBook) {
        if (session) session->FinishBook();
    } else {
        record->readingProgress = finishedChapter < availableChapters ? ReadingProgress::Pause
                                                                      : ReadingProgress::LastAvailableChapter;
    }
    // The session's record goes back into the save before Save runs, or Save would miss the
    // finished chapter. bookLoadData is then a copy, which later changes to the record don't
    // reach.
    if (sessionRecord) session->WriteBackLoadData();
    bookLoadData = sessionRecord ? session->GetBookLoadData() : *record;
    if (save) save->Save(false);

    if (engine::Image* cover = coverImage.get()) {
        // Without a cover picture the frame's own colour shows, not a blank plate.
        SpritePtr sprite = FullBookInfo::GetLoadingCover(bookName);
        if (sprite) cover->setSprite(sprite);
        cover->setEnabled(sprite != nullptr);
    }

    if (engine::TextElement* title = titleEndTMP.get()) {
        title->setText(
            config.isEndBook
                ? replacePlaceholder(Localiz::G("EndStoryRewardText"),
                                     FullBookInfo::GetLocalizedBookName(bookName).value_or(""))
                : replacePlaceholder(Localiz::G("EndChapterRewardText"), std::to_string(finishedChapter)));
    }
    if (engine::TextElement* bonus = bonusTMP.get()) bonus->setText(bonusText(endChapterBonusInHearts));
    if (engine::TextElement* description = discriptionTMP.get()) {
        description->object().setActive(!config.isEndBook);
        if (!config.isEndBook) {
            const LocalizController* localiz = LocalizController::Instance;
            description->setText(localiz ? localiz->GetBookChapterDescription(bookName, finishedChapter)
                                         : "");
        }
    }

    engine::Ref<EndChapterHandler> self = this;
    if (ButtonTemplateHandler* ad = adButton.get()) {
        ad->object().setActive(false);
        if (OnClickButtonAnimation* press = ad->onClickButtonAnimation())
            press->OnEndAnimation.add(*this, [self] {
                if (self) self->OnClickedShowAdRewardVideoToDoubleBonus();
            });
    }
    if (ButtonTemplateHandler* next = continueButton.get()) {
        const bool offerNext =
            record->readingProgress != ReadingProgress::LastAvailableChapter && !config.isEndBook;
        next->object().setActive(offerNext);
        if (offerNext)
            next->SetValues(ButtonTemplateConfig(
                [self] {
                    if (self) self->OnClickedToContinue();
                },
                Localiz::G("PreBookContinueButton"), chapterCostInTickets, EShopSection::Tickets));
    }
    if (ButtonTemplateHandler* exit = exitButton.get())
        exit->SetValues(ButtonTemplateConfig(
            [self] {
                if (self) self->ToExit();
            },
            Localiz::G("InBookEndChapterCloseButton"), false));

    if (AIReader::instance) AIReader::instance->EndChapterOrFinishJumpHandler();
    // Counted before the chapter's finish saves, so a finished story is stored with it.
    if (config.isEndBook && save && save->Data.Stats) save->Data.Stats->TotalStoriesCount += 1;
    if (session) session->FinishCurrentChapter();

    if (config.isEndBook) {
        if (::AnalyticsC* analytics = ::AnalyticsC::Instance()) analytics->FinishStory(bookName);
        // A different class from the global ServerManager that supplies valuesBox. A book for
        // which IsDate holds is reported with 0 as the third argument, another book with 1.
        if (Quillon::Server::ServerManager* server = Quillon::Server::ServerManager::Instance)
            server->SetStatistics(bookName, 0, FullBookInfo::IsDate(bookName) ? 0 : 1, 0, 0);
    }

    // Drops the listener of an earlier filling first; overwriting its id would leave that listener
    // with no way to remove it.
    stopListeningToLoads();
    if (UIManager* home = homeManager())
        successfulLoadListener_ = home->OnEndSuccessfulLoadEvent.add(*this, [self] {
            if (self) self->OnEndSuccessfulLoadChapter();
        });
    return this;
}

// Shows one panel and lets its PostShowAction raise wasShown, the flag ShowUnits waits on.
// Listener and direction are set before Show, so that they apply to this entrance. A null panel
// changes nothing.
void EndChapterHandler::SlideUnit(Page* unit, DirectionEnum direction) {
    if (!unit) return;
    unit->PostShowAction.add(*this, [this](Page*) { wasShown = true; });
    startRoutine(unit->ToUpdateWrapperLayoutElement());
    unit->EntryDirection = direction;
    unit->Show();
}

engine::Routine EndChapterHandler::ShowUnits() {
    // Runs on the reading screen's component: every resumption checks that the page lives.
    engine::Ref<EndChapterHandler> self = this;
    // True as well when the page is gone, so the wait ends instead of hanging; the test after each
    // wait then leaves before a member is touched.
    auto shownOrGone = [self] { return !self || self->wasShown; };

    co_await engine::waitUntil(shownOrGone);
    if (!self) co_return;
    SlideUnit(discriptionPage.get(), DirectionEnum::RIGHT);
    co_await engine::waitUntil(shownOrGone);
    if (!self) co_return;

    wasShown = false;
    if (Page* bonus = bonusPage.get())
        if (engine::Object* box = bonus->object().parent()) box->setActive(false);
    wasShown = true;
    co_await engine::waitUntil(shownOrGone);
    if (!self) co_return;

    wasShown = false;
    SlideUnit(buttonsPage.get(), isChapterReadBefore ? DirectionEnum::LEFT : DirectionEnum::RIGHT);
    startRoutine(ToHandlePlayerRatingTrackers());
}

void EndChapterHandler::OnClickedToContinue() {
    // A balance equal to the cost is enough: with a cost of 2, 2 tickets go on and 1 opens the
    // store while the page stays.
    if (ticketBalance() < chapterCostInTickets) {
        StoreHandler::CreateStorePopUp(EShopSection::Tickets, PurchaseSourceEnum::EndWindow);
        return;
    }
    ToNextChapter();
}

void EndChapterHandler::ToNextChapter() {
    LaunchNextChapter({{EShopSection::Tickets, -chapterCostInTickets}});
}

void EndChapterHandler::LaunchNextChapter(const CurrencyChange& charge) {
    // Checked again, because an advert may have run since the caller's own check and the balance
    // can have changed.
    if (ticketBalance() < chapterCostInTickets) {
        StoreHandler::CreateStorePopUp(EShopSection::Tickets, PurchaseSourceEnum::EndWindow);
        return;
    }
    // Nothing is taken here: the launch takes its price once the chapter has opened.
    if (BookController* session = config.bookController)
        session->Services().LoadBook(bookName, false, charge);
    else if (UIManager* home = homeManager())
        home->LoadBook(bookName, false, charge, PurchaseSourceEnum::EndWindow);
}

void EndChapterHandler::OnEndSuccessfulLoadChapter() {
    stopListeningToLoads();
    Hide();
}

void EndChapterHandler::ToExit() {
    const SaveLoadSystem* save = saveSystem();
    const bool noAds = save && save->Data.Stats && save->Data.Stats->isNoAds;
    if (isVip || noAds) {
        HideAndExit();
        return;
    }
    ToWatchAdsAndExit();
}

void EndChapterHandler::ToWatchAdsAndExit() {
    if (ServerManager::JsonData.valuesBox.toSkipWatchAds) {
        HideAndExit();
        return;
    }
    engine::Ref<EndChapterHandler> self = this;
    requestAd(AdType::Interstitial, [self](bool) {
        if (self) self->HideAndExit();
    });
}

void EndChapterHandler::HideAndExit() {
    // Two exit presses can both get an advert answer; the book is closed once.
    if (leaving_) return;
    leaving_ = true;
    stopListeningToLoads();
    Hide();
    // Hide destroys the page, so no member may be read from here on.
    if (UIManager* home = homeManager()) home->ExitRedingState();
}

void EndChapterHandler::OnClickedShowAdRewardVideoToDoubleBonus() {
    engine::Ref<EndChapterHandler> self = this;
    requestAd(AdType::Rewarded, [self](bool watched) {
        // One bonus is credited here, and the label shows two: with a bonus of 5, 5 hearts are
        // added and the text says 10. An advert that was not watched leaves the page as it was.
        if (!watched || !self) return;
        EndChapterHandler& page = *self;
        StoreHandler::UseCurrencies(EShopSection::Hearts, page.endChapterBonusInHearts);
        UIManager::CreateInfoPopUp(InfoConfig(Localiz::G("SocialNetworkResult")));
        if (ButtonTemplateHandler* ad = page.adButton.get()) ad->object().setActive(false);
        if (engine::TextElement* bonus = page.bonusTMP.get()) {
            bonus->setText(page.bonusText(page.endChapterBonusInHearts * 2));
            engine::Object* line = bonus->object().parent();
            if (auto* layout = line ? line->getComponent<engine::HorizontalLayoutGroup>() : nullptr) {
                engine::LayoutPadding padding = layout->padding();
                padding.top = 25;
                padding.bottom = 25;
                layout->setPadding(padding);
            }
        }
    });
}

void EndChapterHandler::ToPayForContinueWithoutAds() {
    const SaveLoadSystem* save = saveSystem();
    // Tests the hearts alone; the tickets are tested in LaunchNextChapter, so a player needs both
    // amounts before the load starts.
    if ((save ? save->Hearts : 0) < skipEndChapterAdInHearts) {
        StoreHandler::CreateStorePopUp(EShopSection::Hearts, PurchaseSourceEnum::EndWindow);
        return;
    }
    // The hearts for going on without the advert go with the chapter's tickets.
    LaunchNextChapter(
        {{EShopSection::Tickets, -chapterCostInTickets}, {EShopSection::Hearts, -skipEndChapterAdInHearts}});
}

void EndChapterHandler::ToWatchAdsAndContinue() {
    // Tested before the advert, so a player short of tickets does not watch one just to be sent to
    // the store.
    if (ticketBalance() < chapterCostInTickets) {
        StoreHandler::CreateStorePopUp(EShopSection::Tickets, PurchaseSourceEnum::EndWindow);
        return;
    }
    engine::Ref<EndChapterHandler> self = this;
    requestAd(AdType::Interstitial, [self](bool) {
        if (self) self->ToNextChapter();
    });
}

void EndChapterHandler::requestAd(AdType type, std::function<void(bool)> done) {
    // The static replacement, once set, serves the requests of all pages; while empty, the advert
    // component gets them. Either way done is moved on, so it is handed over once.
    if (checkAdAndShowAdType)
        checkAdAndShowAdType(type, AdPlaycement::EndChapter, std::move(done));
    else
        AdController::CheckAdAndShowAdType(type, AdPlaycement::EndChapter, std::move(done));
}

void EndChapterHandler::stopListeningToLoads() {
    // Calling this twice is fine: the id is reset at the end, even when the home screen is gone
    // and there is nothing left to remove.
    if (!successfulLoadListener_) return;
    if (UIManager* home = homeManager()) home->OnEndSuccessfulLoadEvent.remove(*successfulLoadListener_);
    successfulLoadListener_.reset();
}
