#pragma once
// Small components on the reading screen's template that fix its layout: the sizing of its
// canvases to the screen and the home screen's top bar, the name-plate moves of the books
// that bring their own plates, hold-to-view of the picture and one book's ad button anchor.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerHandler.h"

#include <string>
#include <vector>

// Sizes every canvas under it to the screen as the reading canvases' camera would see it:
// their design height kept, their width following the screen's aspect, scaled to fill the
// parent; the text box starts below the home screen's top bar and the safe-area inset.
class WorldCanvasData : public engine::Component {
  public:
    // The height of the text and choices box after sizing; 0 until then.
    static inline float WrapperBoxHeight = 0;
    engine::Event<> OnSizesSetCompleat; // nothing raises it

    void start() override { SetScaleAndPosition(); }
    void SetScaleAndPosition();
    // The named child of the box becomes a centred column at most 450 units wide.
    static void SetSize(engine::Object& box, const char* panelName);
    // Taller screens than 1:2 zoom the location background so it still covers them.
    static void SetSizesForLocationBG(engine::Object& canvas, float aspect);

    template <class V> void fields(V&) {}
};

enum class FixingGO { None = 0, Root = 1, MainCharacterName = 2, SecondCharacterName = 3, ChoisesBG = 4 };

// Moves a character name plate once in the books whose skins bring their own plates.
class CheckAndFix : public engine::Component {
  public:
    FixingGO fixingGO = FixingGO::None;
    engine::Ref<engine::LayoutElement> reward;
    bool isFixed = false;
    // Book ids of the books with their own name-plate backgrounds: catalogue content.
    static inline std::vector<std::string> booksOwnSubstrates;

    std::string bookName() const;
    bool isFullGrowth() const;

    void update() override;
    void ChoiseBGFix();
    float GetSize() const;

    template <class V> void fields(V& v) { v("fixingGO", fixingGO); }

  private:
    bool rewardLooked_ = false;
};

// While held, the text and choices are hidden so that the player can look at the picture.
class ViewContextButton : public engine::Component, public engine::PointerHandler {
  public:
    bool buttonPressed = false;

    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;

    template <class V> void fields(V&) {}

  private:
    void SetTextShown(bool shown);
};

// Re-anchors a button on the lower edge of its parent in one book's own layout.
class AdButton2UpdatePosition : public engine::Component {
  public:
    engine::Ref<engine::Object> bgRT; // its first child unless set

    void start() override;

    template <class V> void fields(V& v) { v("bgRT", bgRT); }
};

ENGINE_REGISTER_COMPONENT(WorldCanvasData, engine::Component, "WorldCanvasData");
ENGINE_REGISTER_COMPONENT(CheckAndFix, engine::Component, "CheckAndFix");
ENGINE_REGISTER_COMPONENT(ViewContextButton, engine::Component, "ViewContextButton");
ENGINE_REGISTER_COMPONENT(AdButton2UpdatePosition, engine::Component, "AdButton2UpdatePosition");

// Registers the reading screen's template components (idempotent); the screen's build calls it.
void RegisterReadingComponents();
