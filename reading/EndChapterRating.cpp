// The end page's rating prompt: after a set number of finished chapters a gift pop-up
// credits hearts and tickets and then asks the player to rate the game. It is switched off:
// its first routine ends at once, so no pop-up shows and no answer is recorded.
#include "economy/StoreHandler.h"
#include "engine/base/TextUtil.h"
#include "foundation/AppPlatform.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"
#include "reading/EndChapterHandler.h"
#include "story/ServerManager.h"

engine::Routine EndChapterHandler::ToHandlePlayerRatingTrackers() {
    // ShowUnits starts this routine after the buttons panel; with the flag false it ends here,
    // before the save or the tuning values are read.
    if (!RatingPromptWired) co_return;

    const ValuesBox& values = ServerManager::JsonData.valuesBox;
    const SaveLoadData* data = SLS::Data();
    const int chapters = data && data->Stats ? data->Stats->TotalChaptersCount : 0;
    // The empty test comes first, as front() on an empty vector is undefined. The count must equal
    // the first listed number exactly: with 3 listed, 3 opens the gift and 4 does not.
    if (!values.rateWindowsAppearance.empty() && chapters == values.rateWindowsAppearance.front())
        ToShowGratefullPopUp();
    else
        startRoutine(ToShowRateUsWindow(0.5f));
}

// Offers the gift without giving it: the amounts go on the panel, and the button's handler credits
// them. Both read the same two values from valuesBox, so they agree unless these change in
// between.
void EndChapterHandler::ToShowGratefullPopUp() {
    InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(InfoPopUpHandler::popUpParent());
    if (!popUp) return;
    engine::Ref<EndChapterHandler> self = this;
    InfoConfig info(Localiz::G("RecieveGratitudeText"),
                    std::optional<std::string>(engine::text::toUpper(Localiz::G("GiftForPlayingTitle"))),
                    {ButtonTemplateConfig(
                        [self] {
                            if (self) self->ToAddGiftAndToShowRateUsWindow();
                        },
                        Localiz::G("GetAGiftButtonText"), false)});
    popUp->SetValues(info);
    const ValuesBox& values = ServerManager::JsonData.valuesBox;
    popUp->ToShowCurrencyPanel(values.heartsBonusBeforeRating, values.ticketsBonusBeforeRating);
    popUp->Show();
}

void EndChapterHandler::ToAddGiftAndToShowRateUsWindow() {
    const ValuesBox& values = ServerManager::JsonData.valuesBox;
    // Both amounts go in one positive change; the rating question follows a second later.
    StoreHandler::UseCurrencies(CurrencyChange{{EShopSection::Hearts, values.heartsBonusBeforeRating},
                                               {EShopSection::Tickets, values.ticketsBonusBeforeRating}});
    startRoutine(ToShowRateUsWindow(1.0f));
}

engine::Routine EndChapterHandler::ToShowRateUsWindow(float sec) {
    // Taken before the wait, since the page can be destroyed during it; the members must not be
    // used until the Ref is tested.
    engine::Ref<EndChapterHandler> self = this;
    co_await engine::waitSeconds(sec);
    if (!self) co_return;
    InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(InfoPopUpHandler::popUpParent());
    if (!popUp) co_return;
    // Either answer ends in ToSaveRatingBehabior; the flag alone tells them apart.
    InfoConfig info(Localiz::G("RateUsText"),
                    std::optional<std::string>(engine::text::toUpper(Localiz::G("RateUsTitle"))),
                    {ButtonTemplateConfig(
                         [self] {
                             if (self) self->ToSaveRatingBehabior(false);
                         },
                         Localiz::G("RateWindowButtonDislike"), false),
                     ButtonTemplateConfig(
                         [self] {
                             if (self) self->ToSaveRatingBehabior(true);
                         },
                         Localiz::G("RateWindowButtonRate"), false)});
    popUp->SetValues(info);
    popUp->Show();
}

void EndChapterHandler::ToSaveRatingBehabior(bool wasRated) {
    // Stats is created when absent, so the answer has a list to go into. Without save data no
    // answer is recorded, but a positive one still starts InAppReview.
    if (SaveLoadData* data = SLS::Data()) {
        if (!data->Stats) data->Stats = UserStats{};
        data->Stats->PlayerRatingTrackers.push_back(
            PlayerRatingTracker{bookName, data->Stats->TotalChaptersCount, wasRated});
    }
    if (wasRated) startRoutine(InAppReview());
}

// The co_return below also makes this function a coroutine; without it the body could not return
// an engine::Routine.
engine::Routine EndChapterHandler::InAppReview() {
    // The store's review prompt exists only on Android, and no build here carries it.
    if (AppPlatform::Current() != RuntimePlatform::Android) co_return;
    OwnDebug::Log("InAppReview: no review service");
}
