#pragma once
// A banner carousel: three plates (previous, current, next) taken from a pool, advancing by
// themselves every 2.5 s of rest, following a horizontal swipe and snapping to the next or
// previous plate (or back), with page dots and a white dot on the current plate. It is run
// only through the bindings of its template (launch, pointer down, pointer up, click,
// stop); no code calls it.
#include "engine/core/AssetRef.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "foundation/Pool.h"
#include "story/BookOffersRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class EMainSliderMode : int32_t {
    PromoteVIP = 0,
    PromoteVIPStories = 1,
    PromoteOffers = 2,
    PromoteHardStartOffer = 3,
    PromoteHardSpecialOffer = 4,
    FirstPurchaseDiscount = 5,
};
constexpr int EMainSliderModeCount = 6;
// "PromoteVIP" for PromoteVIP; each plate carries a child named so followed by "Mode".
std::string ToString(EMainSliderMode mode);

class MainDynamicSlider : public engine::Component {
  public:
    static constexpr float SlideshowInterval = 2.5f;
    static constexpr float SlideDuration = 0.5f;
    static constexpr float AfterSlideBlock = 0.2f;

    // A plate is handled through the image that shows its banner.
    std::unique_ptr<Pool<engine::Image>> poolRect;
    engine::Ref<engine::Object> RootGO;
    engine::Ref<engine::Object> PlatesRoot;
    engine::Ref<engine::Image> PlatePattern;
    engine::Ref<engine::Object> WhitePointTF, BlackPointPatternTF;
    std::vector<engine::AssetRef> CarouselFreePlates;
    std::vector<engine::Ref<engine::Object>> DuplicatedBlackPoints;
    bool IsActive = false;
    EMainSliderMode Mode = EMainSliderMode::PromoteVIP;
    int CurrentPlateIndex = 0;
    int LastPerfomedOffset = 0;
    float SlideshowTimer = 0;
    std::vector<engine::Ref<engine::Image>> GeneratedPlates;
    std::vector<engine::Vec2> GeneratedPlatesStartPos;
    int SlideCurOffset = 0;
    engine::RoutineHandle slide;
    bool FingerActive = false;
    engine::Vec2 FingerStartPos, FingerLastPos;
    float ForcedOffset = 0;
    std::vector<engine::AssetRef> PlatesSprites;
    std::vector<std::string> SlidersBookIDs;
    std::vector<BOfferUISliderData> SlidersStyleExceptions;
    int PlatesCount = 0;
    float BlackPointOffset = 10.5f;
    float AfterSlideTimer = 0;
    bool BlockSlideHappened = false;
    float BlockSlideHappenedTimer = 0;
    bool SlideShowActive = false;

    // The template's bindings.
    void Launch();
    void FingerDown();
    void FingerUp();
    void FingerClick();
    void Stop();

    void update() override;

    bool IsSliding() const { return sliding_; }
    float PlateWidth() const;

    template <class V> void fields(V& v) {
        v("RootGO", RootGO);
        v("PlatesRoot", PlatesRoot);
        v("PlatePattern", PlatePattern);
        v("WhitePointTF", WhitePointTF);
        v("BlackPointPatternTF", BlackPointPatternTF);
        v("CarouselFreePlates", CarouselFreePlates);
        v("SlidersBookIDs", SlidersBookIDs);
        v("BlackPointOffset", BlackPointOffset);
    }
    template <class M> static void methods(M& m) {
        m("Launch", &MainDynamicSlider::Launch);
        m("FingerDown", &MainDynamicSlider::FingerDown);
        m("FingerUp", &MainDynamicSlider::FingerUp);
        m("FingerClick", &MainDynamicSlider::FingerClick);
        m("Stop", &MainDynamicSlider::Stop);
    }

  private:
    engine::Vec2 PointerPosition() const;
    float ScreenWidth() const;
    engine::Image* TakePlate();
    void GeneratePlates();
    void PlaceDots();
    void PlaceWhitePoint();
    float DotX(int index) const;
    void FillPlate(engine::Image& plate, int index);
    void StartSlide(int offset);
    void PlacePlates(float x);

    engine::Vec2 dotTemplatePos_;
    bool sliding_ = false;
};

ENGINE_REGISTER_COMPONENT(MainDynamicSlider, engine::Component, "MainDynamicSlider");
