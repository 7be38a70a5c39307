/*
 * Gives each record default values and one Fields template that passes every member to a visitor
 * as a key and a reference. Because the references are not const, the same listing can serve a
 * visitor that reads members and one that fills them. Records nest: UserStats hands over whole
 * lists of sessions, trackers and journals, so a visitor must also cope with vectors, dates and
 * the tuple used for read chapters. The records do no checking of their own and nothing here links
 * one to another; consistency is up to the code that changes them.
 */
#pragma once
// The plain records of the player save below its root: settings, stored balances, the
// earned/spent counters, statistics with their journals and trackers, and the small
// records beside them. Field names are the JSON keys, in the saved order.
#include "economy/CalendarRecords.h"
#include "economy/JournalRecords.h"
#include "engine/base/DateTime.h"

#include <string>
#include <tuple>
#include <vector>

// A newly made record has every switch off and a frame rate of 30.
struct SettingsData {
    bool SoundIsEnable = false;
    bool MusicIsEnable = false;
    bool LangIsEnglish = false;      // kept in the format; nothing reads it
    bool TesterModeDBGState = false; // copied to the stored integer "DBGState" at every save
    bool TesterModeVIPState = false;
    int FrameRate = 30;

    // A member without a line here is never seen by a visitor, so it would be lost on saving. A
    // changed key text no longer matches saves already written under the old one.
    template <class V> void Fields(V& v) {
        v("SoundIsEnable", SoundIsEnable);
        v("MusicIsEnable", MusicIsEnable);
        v("LangIsEnglish", LangIsEnglish);
        v("TesterModeDBGState", TesterModeDBGState);
        v("TesterModeVIPState", TesterModeVIPState);
        v("FrameRate", FrameRate);
    }
};

// The stored copy of the balances; the live balances belong to the save system.
struct CurrenciesData {
    int Hearts = 0;
    int Tickets = 0;
    int Ruby = 0;
    // Starts at -1, unlike the balances above, so a test for zero does not match an untouched
    // record.
    int Energy = -1;
    int TimeLastReplenishEnergy = 0;
    engine::DateTime LastStartedTicketRecoveryTime; // minimal value: no regeneration running
    // The largest 32-bit int. Adding to this starting value would overflow, so assign a real count
    // before counting up.
    int AmountRestoredTickets = 2147483647;

    template <class V> void Fields(V& v) {
        v("Hearts", Hearts);
        v("Tickets", Tickets);
        v("Ruby", Ruby);
        v("Energy", Energy);
        v("TimeLastReplenishEnergy", TimeLastReplenishEnergy);
        v("LastStartedTicketRecoveryTime", LastStartedTicketRecoveryTime);
        v("AmountRestoredTickets", AmountRestoredTickets);
    }
};

// Hearts and tickets earned and spent (spent as positive numbers) since the last
// chapter-end report or chapter restart.
struct BaseResourceFlow {
    // Earned and spent grow separately and are never netted: earning 50 hearts and then spending
    // 30 leaves 50 and 30, not 20. UseCurrencies leaves purchased amounts out.
    int earnedHearts = 0;
    int earnedTickets = 0;
    int spentHearts = 0;
    int spentTickets = 0;

    // Compares all four counters, so equality with a default-made record means that nothing has
    // been counted.
    bool operator==(const BaseResourceFlow&) const = default;

    template <class V> void Fields(V& v) {
        v("earnedHearts", earnedHearts);
        v("earnedTickets", earnedTickets);
        v("spentHearts", spentHearts);
        v("spentTickets", spentTickets);
    }
};

// One play session; the session journal stamps StartDateTime with the game clock.
struct SessionData {
    engine::DateTime StartDateTime;
    float DurationInSeconds = 0.0f;

    template <class V> void Fields(V& v) {
        v("StartDateTime", StartDateTime);
        v("DurationInSeconds", DurationInSeconds);
    }
};

// One book's chapter count and rating mark, tied to the book by its id text alone. Nothing here
// prevents two trackers for the same book.
struct PlayerRatingTracker {
    std::string BookID;
    int ReadChaptersCount = 0;
    bool WasRated = false;

    template <class V> void Fields(V& v) {
        v("BookID", BookID);
        v("ReadChaptersCount", ReadChaptersCount);
        v("WasRated", WasRated);
    }
};

// A paid premium choice: the book, the technical name of the choice's root object and the
// index of the bought branch.
struct SavedPremiumChoiceData {
    std::string BookID;
    std::string RootID;
    int Choice = 0;

    SavedPremiumChoiceData() = default;
    // The texts are taken by value and moved into place, so a caller passing temporaries pays for
    // no extra copy.
    SavedPremiumChoiceData(std::string bookId, std::string rootId, int choice)
        : BookID(std::move(bookId)), RootID(std::move(rootId)), Choice(choice) {}
    // Returns a reference to the member, valid only while the record lives. Two choices in the
    // same book give the same text, so it cannot serve as a unique key.
    const std::string& ToString() const { return BookID; }
    // All three fields count: the same book and root with Choice 0 and Choice 1 are different
    // records. To ask whether a root was bought at all, compare BookID and RootID only.
    bool operator==(const SavedPremiumChoiceData&) const = default;

    template <class V> void Fields(V& v) {
        v("BookID", BookID);
        v("RootID", RootID);
        v("Choice", Choice);
    }
};

// A chapter read: book id, chapter, date ("Item1".."Item3" in the save).
using ReadingTraker = std::tuple<std::string, int, engine::DateTime>;

// Flags, counters and lists about the player, all independent: setting one member updates no
// other, so code that adds a list entry must also raise any total that goes with it.
struct UserStats {
    float PlayedTime = 0.0f;
    engine::DateTime FirstLoadDateTime;
    bool AskGenderEventWasSent = false;
    bool PlayerHasChosenGender = false;
    std::string PlayerGender;
    std::string PlayerFirstStory;
    // A plain list that does not reject duplicates; code adding an id must check for it first.
    std::vector<std::string> OpenedBooks;
    // This flag and the next are stored separately and both start false, so neither can be read as
    // the negation of the other.
    bool PlayerHasChosenFirstStory = false;
    bool PlayerHasntStartedFirstStory = false;
    bool PlayerHasHadVIPEver = false;
    bool LastShopOpeningWasFromMenu = false;
    std::string LastOpenedStoryID;
    std::string LastPhraseTechId;
    int LastOpenedChapterN = 0;
    int TotalChaptersCount = 0;
    int TotalStoriesCount = 0;
    int TotalVideoAdCount = 0;
    int TotalShopOpeningsCount = 0;
    bool PlayerConfirmedPush = false;
    bool PlayerConfirmedRate = false;
    bool PlayerWasShownSocial = false;
    bool PlayerHasGotRewardForSocialNetworks = false;
    bool PlayerHasGotRewardForNotificationsEnabled = false;
    int ChaptersFromAskRate = 0;
    int ChaptersFromAskSocial = 0;
    int RateWindowCancelCount = 0;
    bool BookLoadSolverExistAtFirstInstall = false;
    std::vector<SessionData> SessionJournalList;
    // Separate from Language below and from SettingsData::LangIsEnglish; nothing in these records
    // keeps the three in step.
    bool EnglishLanguage = false;
    int Language = 43; // platform numbering; 43 unknown
    bool UserHasReadVIPChanges = false;
    bool UserNewForHardOffers = false;
    bool UserNewForHardOffers_CC = false;
    // An int despite its flag-like name, so it is written to the save as a number rather than true
    // or false.
    int iOSMoveToAnotherBuildActive = 0;
    bool DatingsIsUnlocked = false;
    bool isNoAds = false;
    std::vector<AdJournal> adJournalList;
    std::vector<OfferJournal> offerJournalList;
    std::vector<ShoppingJournal> shoppingJournalList;
    std::vector<PlayerRatingTracker> PlayerRatingTrackers;
    std::vector<CalendarTraker> CalendarTrakerList;
    std::vector<ReadingTraker> ReadingTrakerList;

    // The keys repeat the member names letter for letter, including spellings such as
    // "CalendarTrakerList". Correcting one here would cut existing saves off from that list.
    template <class V> void Fields(V& v) {
        v("PlayedTime", PlayedTime);
        v("FirstLoadDateTime", FirstLoadDateTime);
        v("AskGenderEventWasSent", AskGenderEventWasSent);
        v("PlayerHasChosenGender", PlayerHasChosenGender);
        v("PlayerGender", PlayerGender);
        v("PlayerFirstStory", PlayerFirstStory);
        v("OpenedBooks", OpenedBooks);
        v("PlayerHasChosenFirstStory", PlayerHasChosenFirstStory);
        v("PlayerHasntStartedFirstStory", PlayerHasntStartedFirstStory);
        v("PlayerHasHadVIPEver", PlayerHasHadVIPEver);
        v("LastShopOpeningWasFromMenu", LastShopOpeningWasFromMenu);
        v("LastOpenedStoryID", LastOpenedStoryID);
        v("LastPhraseTechId", LastPhraseTechId);
        v("LastOpenedChapterN", LastOpenedChapterN);
        v("TotalChaptersCount", TotalChaptersCount);
        v("TotalStoriesCount", TotalStoriesCount);
        v("TotalVideoAdCount", TotalVideoAdCount);
        v("TotalShopOpeningsCount", TotalShopOpeningsCount);
        v("PlayerConfirmedPush", PlayerConfirmedPush);
        v("PlayerConfirmedRate", PlayerConfirmedRate);
        v("PlayerWasShownSocial", PlayerWasShownSocial);
        v("PlayerHasGotRewardForSocialNetworks", PlayerHasGotRewardForSocialNetworks);
        v("PlayerHasGotRewardForNotificationsEnabled", PlayerHasGotRewardForNotificationsEnabled);
        v("ChaptersFromAskRate", ChaptersFromAskRate);
        v("ChaptersFromAskSocial", ChaptersFromAskSocial);
        v("RateWindowCancelCount", RateWindowCancelCount);
        v("BookLoadSolverExistAtFirstInstall", BookLoadSolverExistAtFirstInstall);
        v("SessionJournalList", SessionJournalList);
        v("EnglishLanguage", EnglishLanguage);
        v("Language", Language);
        v("UserHasReadVIPChanges", UserHasReadVIPChanges);
        v("UserNewForHardOffers", UserNewForHardOffers);
        v("UserNewForHardOffers_CC", UserNewForHardOffers_CC);
        v("iOSMoveToAnotherBuildActive", iOSMoveToAnotherBuildActive);
        v("DatingsIsUnlocked", DatingsIsUnlocked);
        v("isNoAds", isNoAds);
        v("adJournalList", adJournalList);
        v("offerJournalList", offerJournalList);
        v("shoppingJournalList", shoppingJournalList);
        v("PlayerRatingTrackers", PlayerRatingTrackers);
        v("CalendarTrakerList", CalendarTrakerList);
        v("ReadingTrakerList", ReadingTrakerList);
    }
};

// Records beside the tree that no feature creates; kept so the format is whole.
struct CurrencyAmount {
    // Uses the same two keys as CurrenciesData but is a separate type, without the other balances
    // or the recovery fields.
    int Hearts = 0;
    int Tickets = 0;

    template <class V> void Fields(V& v) {
        v("Hearts", Hearts);
        v("Tickets", Tickets);
    }
};

struct PlayerDeathTracker {
    // Book and chapter are joined in one text, so finding a record by chapter means building
    // exactly the same text.
    std::string BookNameAndChapter;
    engine::DateTime deathTime;

    template <class V> void Fields(V& v) {
        v("BookNameAndChapter", BookNameAndChapter);
        v("deathTime", deathTime);
    }
};

struct BookReadingProgress {
    std::string bookID;
    int availableChapter = 0;
    int finishedChapter = 0;
    bool isFinished = false;
    // Worked out once by the constructor below: available 5 and finished 5 give true, 6 and 5 give
    // false. Later changes to either chapter do not refresh it.
    bool isLastAvailable = false;
    engine::DateTime dateTime;

    // Leaves isLastAvailable false although both chapters are 0; the other constructor, given 0
    // and 0, sets it to true.
    BookReadingProgress() = default;
    // `now` is the game clock's local date-time.
    BookReadingProgress(std::string id, int available, int finished, bool finishedBook, engine::DateTime now)
        : bookID(std::move(id)), availableChapter(available), finishedChapter(finished),
          isFinished(finishedBook), isLastAvailable(available == finished), dateTime(now) {}

    template <class V> void Fields(V& v) {
        v("bookID", bookID);
        v("availableChapter", availableChapter);
        v("finishedChapter", finishedChapter);
        v("isFinished", isFinished);
        // Saved as its own value, not derived again from the two chapter numbers, so code that
        // edits them must set it too.
        v("isLastAvailable", isLastAvailable);
        v("dateTime", dateTime);
    }
};
