#pragma once
// The UI state of the choice on the reading screen: one button per entry, the button held
// down now, and the pointer-state changes that end, on release, in the entry's handler.
// Also the marquee for a choice text too long for its button (nothing starts it).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "story/BundleAssets.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

enum class ChoiceEntryUIState { Idle = 0, Pressed = 1, Released = 2 };

// An image of a button whose sprite follows the pointer state (idle, pressed, released).
class ChoiceInteractableOject {
  public:
    engine::Ref<engine::Image> ImageComp;
    std::array<SpritePtr, 3> States;

    ChoiceInteractableOject(engine::Image* image, std::array<SpritePtr, 3> states)
        : ImageComp(image), States(std::move(states)) {}
    void SetState(ChoiceEntryUIState state);
};

struct ChoiceUIEntry {
    engine::Ref<engine::Object> RootGO;
    std::function<void()> Handler; // run when the button is released
    std::vector<ChoiceInteractableOject> InteractableObjects;

    void SetState(ChoiceEntryUIState state);
};

class ChoiceUIData {
  public:
    std::vector<ChoiceUIEntry> Entries; // button n is entry n
    std::vector<engine::Ref<engine::Object>> LinkedObjects;
    int ActiveChoice = -1; // the button held down now

    void AddChoice(ChoiceUIEntry entry) { Entries.push_back(std::move(entry)); }
    void AddLinkedObj(engine::Object* obj) { LinkedObjects.emplace_back(obj); }
    // The pointer-state change of button `id`; Released runs its handler. The handler may
    // clear the choice from the screen, so callers hold the data by a shared pointer.
    void SetState(int id, ChoiceEntryUIState state);
    // Releases the button held down now, as a pointer-up does.
    void Choose();
    void Destroy();
};

// Scrolls a text through its element, a window of characters at a time.
class UIChoiceRunningLine : public engine::Component {
  public:
    std::string TextString;
    engine::Ref<engine::TextElement> TextComp;
    float TextCompWidth = 0;
    int PossibleCharactersCount = 0;
    int WholeTextLength = 0;
    int RunCounter = 0;
    bool Running = false;
    float RunningTimer = 0;

    void Init(const std::string& text, engine::TextElement* textComp, float elementWidth, float textWidth);
    void Run();
    void Iterate();
    void update() override;

    template <class V> void fields(V&) {}
};

ENGINE_REGISTER_COMPONENT(UIChoiceRunningLine, engine::Component, "UIChoiceRunningLine");

// The button position of an entry's currency: -2 for the keys currency (place 0) or one not
// in the book's list, -1 for the premium currency (place 1), k - 1 for place k >= 2.
// Compared in lower case.
int ChoiceCurrencyPosition(const std::vector<std::string>& currenciesInOrderOfUI,
                           const std::string& currency);
