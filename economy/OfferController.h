#pragma once
// The offer controller opens timed offers and keeps the home screen's strip of offer
// banners. Features try a group of offer kinds at fixed moments (after a credited purchase,
// after a counted store advert, on leaving a book, when the shelves have scrolled in); as
// built that attempt opens nothing, unless the app's setting turns activation on. The
// search for an offer whose rule holds and its opening are reached by the debug check.
#include "economy/InAppData.h"
#include "economy/OfferType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ScrollView.h"

#include <optional>
#include <vector>

class OfferBannerHandler;
class OfferPopUpHandler;

class OfferController : public engine::Component {
  public:
    // The home's strip of banners, its content with the content's layout and size fitter.
    static inline engine::Ref<engine::ScrollView> offerBannersParent;
    static inline engine::Ref<engine::Object> contentRT;
    static inline engine::Ref<engine::HorizontalLayoutGroup> contentHLG;
    static inline engine::Ref<engine::ContentSizeFitter> contentFitter;
    static inline bool wasLinked = false;
    // Whether the moments' attempts open offers (a setting of the app; off as built).
    static inline bool activationEnabled = false;

    // The debug operations' inputs.
    OfferType offerTypeTest = OfferType::None;
    int toAddSeconds = 0;

    // Off: answers false and opens nothing. On: opens the first offer of the group whose
    // rule holds and answers whether it did; when none opens, the strip is rebuilt so that
    // offers still running from an earlier session show their banners.
    static bool TryActivateOffer(const std::vector<OfferType>& offers);
    // The first catalogue offer of those kinds (of any kind) whose rule holds, or none.
    static std::optional<InAppData> ToGetUpcomingOffer(const std::vector<OfferType>& offers);
    static std::optional<InAppData> ToGetUpcomingOffer();
    static void ActivateUpcomingOffer(const std::optional<InAppData>& offerToActivate);
    // Opens the offer: journalled and saved, its pop-up shown, reported, the strip rebuilt.
    static void ShowOffer(OfferType offer);
    static OfferPopUpHandler* CreateOfferPopUpAndShow(const InAppData& inAppData);
    static OfferPopUpHandler* CreateOfferPopUpAndShow(OfferType offer);
    static OfferBannerHandler* CreateOfferBannerAndShow(OfferType offer);
    static const InAppData* GetInAppDataOffer(OfferType offer);
    // Rebuilds the strip: one banner per active offer in journal order; hidden when none.
    static void ToCheckAndShowOfferBanner();
    static void CashLinks();
    static int CountActiveOffers();
    static void SetStateForOfferBannersParent(int offerCount);
    // The catalogue offer's duration: to the end of its window for a seasonal offer, else
    // its own; 0 when the catalogue has no offer of that kind.
    static int GetOfferDurationInSecond(OfferType ofer);
    // Seconds from now to 23:59:59 of the window's last day while the game clock is inside
    // the window of the record's month; 0 outside it.
    static int CalculateOfferDuration(const InAppData& inAppData);

    // Debug operations (nothing in the game calls them).
    void TestCheckOffer();
    void ToCleanShoppingList();
    void ToCleanOffersList();
    void ToCleanSessionList();
    void ToAddSession();
    void ToCleanAll();
    void ToAddSecondsForRewind();
    void ToAddSecondsForGlobalTime();

    static void ResetForTests();

    template <class V> void fields(V& v) {
        v("offerTypeTest", offerTypeTest);
        v("toAddSeconds", toAddSeconds);
    }
};

ENGINE_REGISTER_COMPONENT(OfferController, engine::Component, "OfferController");
