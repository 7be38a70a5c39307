/*
 * Runs a looping banner strip with three plates, however many banners there are. Launch resets the
 * state and builds the plates; update then either counts towards the next automatic slide or
 * follows the finger, and FingerUp turns the drag into a slide. StartSlide changes the current
 * index at once and animates towards it, and its end callback has GeneratePlates recycle the plate
 * that left the view. GeneratedPlatesStartPos holds the resting positions that movement is
 * measured from, and sliding_ keeps presses and the slideshow out until the slide is over.
 */
#include "home/MainDynamicSlider.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiSystem.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/SoundController.h"
#include "reading/AnimHelper.h"
#include "story/ServerManager.h"

#include <cmath>

namespace {

constexpr const char* ModeNames[EMainSliderModeCount] = {"PromoteVIP",
                                                         "PromoteVIPStories",
                                                         "PromoteOffers",
                                                         "PromoteHardStartOffer",
                                                         "PromoteHardSpecialOffer",
                                                         "FirstPurchaseDiscount"};

// The cast is there because RectTransform takes a mutable object; the position is only read.
engine::Vec2 positionOf(const engine::Object& o) {
    return engine::RectTransform(const_cast<engine::Object&>(o)).anchoredPosition();
}

void moveTo(engine::Object& o, engine::Vec2 p) {
    engine::RectTransform(o).setAnchoredPosition(p);
}

void setText(engine::Object* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::TextElement>()) t->setText(text);
}

} // namespace

std::string ToString(EMainSliderMode mode) {
    const int i = static_cast<int>(mode);
    // A value outside the table gives its number as text, so 7 becomes "7" instead of reading past
    // the array.
    return i >= 0 && i < EMainSliderModeCount ? ModeNames[i] : std::to_string(i);
}

float MainDynamicSlider::PlateWidth() const {
    engine::Image* pattern = PlatePattern.get();
    return pattern ? engine::RectTransform(pattern->object()).width() : 0.f;
}

engine::Vec2 MainDynamicSlider::PointerPosition() const {
    engine::UiSystem* ui = engine::UiSystem::of(engine());
    return ui ? ui->input().pointerPosition() : engine::Vec2{};
}

// The result is a divisor in update, so without a UI system the default screen's width stands in
// instead of zero.
float MainDynamicSlider::ScreenWidth() const {
    engine::UiSystem* ui = engine::UiSystem::of(engine());
    return ui ? ui->screenSize().x : engine::UiSystem::kDefaultScreen.x;
}

void MainDynamicSlider::Launch() {
    IsActive = true;
    Mode = EMainSliderMode::PromoteVIP;
    // The count is fixed and does not follow the number of sprites; FillPlate checks the range and
    // leaves the image unchanged when an index has no sprite.
    PlatesCount = 4;
    PlatesSprites = CarouselFreePlates;
    SlideShowActive = PlatesCount > 1;

    // The old slide is stopped before its plates are destroyed, and sliding_ is cleared by hand
    // because the end callback that normally clears it may not have run.
    slide.stop();
    sliding_ = false;
    SlideCurOffset = 0;
    FingerActive = false;
    // What an earlier launch made, pooled plates included; the templates stay.
    if (engine::Object* root = PlatesRoot.get())
        for (size_t i = 0; i < root->childCount(); ++i)
            if (engine::Object* child = root->child(i); !PlatePattern || child != &PlatePattern->object())
                engine::destroy(*child);
    for (const engine::Ref<engine::Object>& dot : DuplicatedBlackPoints)
        if (engine::Object* o = dot.get()) engine::destroy(*o);
    // GeneratePlates builds the three plates and the dots only when this list is empty, so a
    // relaunch has to clear it.
    GeneratedPlates.clear();
    GeneratedPlatesStartPos.clear();
    DuplicatedBlackPoints.clear();
    poolRect.reset();
    if (engine::Image* pattern = PlatePattern.get()) {
        poolRect = std::make_unique<Pool<engine::Image>>(*pattern, PlatesRoot.get());
        pattern->object().setActive(false);
    }
    CurrentPlateIndex = 0;
    LastPerfomedOffset = 0;
    ForcedOffset = 0;
    SlideshowTimer = 0;
    // The dot positions are all derived from this saved template position, so it must be read
    // before GeneratePlates places them.
    if (engine::Object* dot = BlackPointPatternTF.get()) dotTemplatePos_ = positionOf(*dot);
    GeneratePlates();
    PlaceWhitePoint();
}

engine::Image* MainDynamicSlider::TakePlate() {
    engine::Image* plate = poolRect ? poolRect->Pull() : nullptr;
    if (!plate) return nullptr;
    // A plate pulled again may still stand where its last slide left it; GeneratePlates adds one
    // plate width to this zero position.
    moveTo(plate->object(), {0, 0});
    plate->object().setActive(true);
    return plate;
}

// Called in two situations: at launch, with no plates yet, and at the end of a slide, when
// LastPerfomedOffset tells which side needs a new plate. After a drag that snapped back that
// offset is 0, and only the resting positions are recorded again.
void MainDynamicSlider::GeneratePlates() {
    // The neighbours wrap around. With 4 plates, index 0 has 3 before it and 1 after it, and index
    // 3 is followed by 0.
    const int previous = CurrentPlateIndex - 1 < 0 ? PlatesCount - 1 : CurrentPlateIndex - 1;
    const int next = CurrentPlateIndex + 1 > PlatesCount - 1 ? 0 : CurrentPlateIndex + 1;
    const float width = PlateWidth();
    if (GeneratedPlates.empty()) {
        const int indices[3] = {previous, CurrentPlateIndex, next};
        for (int i = 0; i < 3; ++i) {
            engine::Image* plate = TakePlate();
            if (!plate) return;
            const engine::Vec2 at = positionOf(plate->object());
            // i - 1 runs over -1, 0 and 1, which puts the previous plate one width to the left,
            // the current one in the middle and the next one to the right.
            moveTo(plate->object(), {at.x + static_cast<float>(i - 1) * width, at.y});
            FillPlate(*plate, indices[i]);
            GeneratedPlates.emplace_back(plate);
        }
        PlaceDots();
    } else if (LastPerfomedOffset != 0) {
        if (engine::Image* plate = TakePlate()) {
            const engine::Vec2 at = positionOf(plate->object());
            const bool back = LastPerfomedOffset == -1;
            moveTo(plate->object(), {at.x + (back ? -width : width), at.y});
            FillPlate(*plate, back ? previous : next);
            // After a forward slide the plates stand at -2, -1 and 0 widths, so the first leaves
            // and the new one goes in at +1 width. A backward slide mirrors this: the third leaves
            // and the new one is put in front. The list therefore stays in left-to-right order.
            const size_t leaving = back ? 2 : 0;
            if (leaving < GeneratedPlates.size()) {
                if (engine::Image* old = GeneratedPlates[leaving].get(); old && poolRect)
                    poolRect->Push(*old);
                GeneratedPlates.erase(GeneratedPlates.begin() + static_cast<std::ptrdiff_t>(leaving));
            }
            if (back)
                GeneratedPlates.insert(GeneratedPlates.begin(), engine::Ref<engine::Image>(plate));
            else
                GeneratedPlates.emplace_back(plate);
        }
    }
    // Recorded after the exchange, so that the next drag or slide starts from the three plates now
    // in place.
    GeneratedPlatesStartPos.clear();
    for (const engine::Ref<engine::Image>& plate : GeneratedPlates)
        GeneratedPlatesStartPos.push_back(plate ? positionOf(plate->object()) : engine::Vec2{});
    LastPerfomedOffset = 0;
}

// Centres the row on the template. With 4 dots and a spacing of 10.5 the offsets are -15.75,
// -5.25, 5.25 and 15.75.
float MainDynamicSlider::DotX(int index) const {
    return dotTemplatePos_.x + BlackPointOffset * static_cast<float>(PlatesCount - 1) * -0.5f +
           BlackPointOffset * static_cast<float>(index);
}

void MainDynamicSlider::PlaceDots() {
    engine::Object* pattern = BlackPointPatternTF.get();
    if (!pattern) return;
    // The template is active just while it is copied and is hidden again after the loop.
    pattern->setActive(true);
    for (int k = 0; k < PlatesCount; ++k) {
        engine::Object& dot = engine::instantiate(*pattern, pattern->parent());
        moveTo(dot, {DotX(k), dotTemplatePos_.y});
        DuplicatedBlackPoints.emplace_back(&dot);
        dot.setSiblingIndex(pattern->siblingIndex());
    }
    pattern->setActive(false);
}

void MainDynamicSlider::PlaceWhitePoint() {
    if (engine::Object* white = WhitePointTF.get())
        moveTo(*white, {DotX(CurrentPlateIndex), positionOf(*white).y});
}

void MainDynamicSlider::FillPlate(engine::Image& plate, int index) {
    if (index >= 0 && static_cast<size_t>(index) < PlatesSprites.size()) {
        plate.setSprite(PlatesSprites[static_cast<size_t>(index)]);
        plate.setPreserveAspect(true);
    }
    engine::Object& o = plate.object();
    // The plate keeps only the child of the current mode. A recycled plate has already lost the
    // others, so for it the search finds nothing.
    for (int m = 0; m < EMainSliderModeCount; ++m)
        if (m != static_cast<int>(Mode))
            if (engine::Object* child = o.findChild(ModeNames[m] + std::string("Mode")))
                engine::destroy(*child);
    engine::Object* shown = o.findChild(ToString(Mode) + "Mode");
    if (!shown) return;
    switch (Mode) {
    case EMainSliderMode::PromoteVIP: {
        const LocalizController* localiz = LocalizController::Instance;
        const std::string title = localiz ? localiz->GetGeneralDictString("VIPSubsriptionOfferTitle") : "";
        // The number in the title starts at 2: plate 0 shows 2 and plate 3 shows 5.
        setText(shown->findChild("OfferTitle"), title + std::to_string(index + 2));
        setText(shown->findChild("OfferDescription"), "");
        break;
    }
    case EMainSliderMode::PromoteVIPStories:
        // The plate's book is looked up but not shown.
        if (index >= 0 && static_cast<size_t>(index) < SlidersBookIDs.size())
            (void)ServerManager::GetAvailableBookInfo(SlidersBookIDs[static_cast<size_t>(index)]);
        setText(shown->findChild("OfferDescription"), "");
        break;
    default:
        break;
    }
}

// Positions are set from the resting ones and not added to the last, so repeated calls with the
// same x do not drift.
void MainDynamicSlider::PlacePlates(float x) {
    for (size_t i = 0; i < GeneratedPlates.size() && i < GeneratedPlatesStartPos.size(); ++i)
        if (engine::Image* plate = GeneratedPlates[i].get())
            moveTo(plate->object(), {GeneratedPlatesStartPos[i].x + x, GeneratedPlatesStartPos[i].y});
}

void MainDynamicSlider::update() {
    if (!IsActive) return;
    const float dt = static_cast<float>(engine().time().deltaTime());
    if (BlockSlideHappenedTimer > 0) BlockSlideHappenedTimer -= dt;
    if (AfterSlideTimer > 0) AfterSlideTimer -= dt;

    // The timer stands still during a drag or a slide and returns to 0 when a slide ends, so the
    // interval measures rest, not the time between slide starts.
    if (SlideShowActive && !FingerActive && !sliding_) {
        SlideshowTimer += dt;
        if (SlideshowTimer > SlideshowInterval) {
            SlideshowTimer = 0;
            StartSlide(1);
        }
    }
    if (!SlideShowActive || !FingerActive) return;
    const engine::Vec2 pointer = PointerPosition();
    const float dx = pointer.x - FingerLastPos.x, dy = pointer.y - FingerLastPos.y;
    // A still pointer leaves the plates where they are; the threshold is a squared distance, so no
    // root is needed.
    if (dx * dx + dy * dy < 1e-10f) return;
    // Measured with the previous frame's position, then that position moves on.
    const float r = std::fabs(FingerLastPos.x - FingerStartPos.x) / ScreenWidth();
    // The drag is a share of the screen turned into the same share of a plate. On a screen 1000
    // wide, 200 to the left gives r = 0.2, and a plate 500 wide moves by -100. Up to 1% counts as
    // a tap and gives no offset.
    if (r > 0.01f) {
        ForcedOffset = PlateWidth() * r * (FingerLastPos.x < FingerStartPos.x ? -1.f : 1.f);
        PlacePlates(ForcedOffset);
    } else {
        ForcedOffset = 0;
    }
    FingerLastPos = pointer;
}

void MainDynamicSlider::FingerDown() {
    if (!SlideShowActive) return;
    // A press during a slide is not taken as a drag: FingerActive stays false, so update and
    // FingerUp ignore it. The flag and its timer are left for FingerClick.
    if (sliding_) {
        BlockSlideHappened = true;
        BlockSlideHappenedTimer = 1;
        return;
    }
    FingerActive = true;
    FingerStartPos = FingerLastPos = PointerPosition();
}

void MainDynamicSlider::FingerUp() {
    if (!SlideShowActive || !FingerActive) return;
    FingerActive = false;
    // A tap leaves no offset, so no slide starts and the click is not held back by
    // AfterSlideTimer.
    if (ForcedOffset == 0) return;
    const float share = std::fabs(ForcedOffset) / PlateWidth();
    // Dragging left brings the next plate, dragging right the previous one. With a width of 500,
    // -60 is a share of 0.12 and gives 1, while -40 is 0.08 and gives 0, which lets the plates
    // return.
    const int offset = share > 0.1f ? (ForcedOffset < 0 ? 1 : -1) : 0;
    StartSlide(offset);
    // Makes FingerClick ignore the click that follows the release of a drag.
    AfterSlideTimer = AfterSlideBlock;
}

void MainDynamicSlider::FingerClick() {
    if (AfterSlideTimer > 0) return;
    if (BlockSlideHappened) {
        BlockSlideHappened = false;
        if (BlockSlideHappenedTimer < 0.8f) {
            BlockSlideHappenedTimer = 0;
            return;
        }
    }
    OwnDebug::Log("FingerClick");
    SoundC::Play(GameSoundE::M_DefaultClick);
}

// Halts the timers and the drag in update. A slide already under way runs to its end, since its
// callbacks do not look at IsActive.
void MainDynamicSlider::Stop() {
    IsActive = false;
}

void MainDynamicSlider::StartSlide(int offset) {
    // The index moves before the animation, so the white dot and the new plate placed during and
    // after it already use the target.
    CurrentPlateIndex += offset;
    if (CurrentPlateIndex < 0) CurrentPlateIndex = PlatesCount - 1;
    if (CurrentPlateIndex > PlatesCount - 1) CurrentPlateIndex = 0;
    SlideCurOffset = offset;
    sliding_ = true;
    const float width = PlateWidth();
    const float from = ForcedOffset;
    // Shared so that copies of the callback see one flag and the white dot is moved once per
    // slide.
    auto dotMoved = std::make_shared<bool>(false);
    engine::Ref<MainDynamicSlider> self(this);
    auto perform = [self, offset, width, from, dotMoved](float p) {
        MainDynamicSlider* s = self.get();
        if (!s) return;
        // Eases out: half the time covers 0.75 of the way. The white dot therefore jumps at about
        // 0.29 of the duration, when q passes 0.5.
        const float q = p * (2 - p);
        const float x =
            offset != 0 ? from + q * (width - std::fabs(from)) * static_cast<float>(-offset) : from * (1 - q);
        s->PlacePlates(x);
        if (q > 0.5f && !*dotMoved) {
            *dotMoved = true;
            s->PlaceWhitePoint();
        }
    };
    auto end = [self, offset] {
        MainDynamicSlider* s = self.get();
        if (!s) return;
        s->SlideCurOffset = 0;
        // Must be set before GeneratePlates, which reads it to choose the side and then resets it
        // to 0.
        s->LastPerfomedOffset = offset;
        s->GeneratePlates();
        s->ForcedOffset = 0;
        s->SlideshowTimer = 0;
        s->sliding_ = false;
    };
    slide = startRoutine(AnimHelper::PlanAnimCombination({RT_UIAnimComb(perform, 0, SlideDuration)}, end));
}
