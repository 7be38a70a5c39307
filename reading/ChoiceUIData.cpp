/*
 * Holds the state of the choice buttons on screen, scrolls labels too long for their button and
 * maps a currency to its place in the UI. Pressing an entry remembers it and releasing it runs its
 * handler, whether the release comes through SetState or Choose. The scrolling label is set up by
 * Init and then driven by update, which moves a window of characters along the text each time its
 * timer runs out.
 */
#include "reading/ChoiceUIData.h"

#include "engine/core/Engine.h"
#include "engine/ui/Utf8.h"

#include <cctype>
#include <cmath>

void ChoiceInteractableOject::SetState(ChoiceEntryUIState state) {
    if (engine::Image* image = ImageComp.get()) image->setSprite(States[static_cast<size_t>(state)]);
}

void ChoiceUIEntry::SetState(ChoiceEntryUIState state) {
    for (ChoiceInteractableOject& o : InteractableObjects)
        o.SetState(state);
}

void ChoiceUIData::SetState(int id, ChoiceEntryUIState state) {
    if (id < 0 || id >= static_cast<int>(Entries.size())) return;
    // The given entry shrinks to 0.98 when pressed and grows to 1.02 when released; on Idle it
    // returns to 1, as all the others do on each call.
    const float s = state == ChoiceEntryUIState::Pressed ? 0.98f : 1.02f;
    for (int k = 0; k < static_cast<int>(Entries.size()); ++k) {
        engine::Object* root = Entries[static_cast<size_t>(k)].RootGO.get();
        if (!root) continue;
        bool scaled = k == id && state != ChoiceEntryUIState::Idle;
        root->setLocalScale(scaled ? engine::Vec3{s, s, s} : engine::Vec3{1, 1, 1});
    }
    if (state == ChoiceEntryUIState::Pressed) {
        ActiveChoice = id;
        return;
    }
    // Reset before the handler runs, so a Choose call made from inside it finds nothing pressed
    // and cannot release the entry again.
    ActiveChoice = -1;
    if (state != ChoiceEntryUIState::Released) return;
    // A copy: the handler may clear the choice, and these entries with it.
    std::function<void()> handler = Entries[static_cast<size_t>(id)].Handler;
    if (handler) handler();
}

void ChoiceUIData::Choose() {
    if (ActiveChoice == -1) return;
    SetState(ActiveChoice, ChoiceEntryUIState::Released);
}

void ChoiceUIData::Destroy() {
    for (ChoiceUIEntry& e : Entries)
        if (engine::Object* o = e.RootGO.get()) engine::destroy(*o);
    for (engine::Ref<engine::Object>& ref : LinkedObjects)
        if (engine::Object* o = ref.get()) engine::destroy(*o);
}

// ---- marquee

void UIChoiceRunningLine::Init(const std::string& text, engine::TextElement* textComp, float elementWidth,
                               float textWidth) {
    TextString = text;
    TextComp = textComp;
    TextCompWidth = elementWidth;
    WholeTextLength = static_cast<int>(engine::utf8::decode(text).size());
    // Estimates how many characters fit from the average character width, less two as a margin: 20
    // characters measuring 200 in an element of 100 give 10 - 2 = 8. A text width of zero gives 0
    // and avoids the division.
    PossibleCharactersCount =
        textWidth > 0 ? static_cast<int>(std::floor(elementWidth / textWidth * WholeTextLength)) - 2 : 0;
    if (textComp) {
        textComp->setWrap(true);
        textComp->setOverflow(engine::TextOverflow::Truncate);
    }
    Run();
}

void UIChoiceRunningLine::Run() {
    RunCounter = -1;
    Running = true;
    Iterate();
    // Replaces the delay set by Iterate, so the opening characters stay for two seconds.
    RunningTimer = 2;
}

void UIChoiceRunningLine::Iterate() {
    RunningTimer = 0.25f;
    ++RunCounter;
    // With 20 characters and room for 8, the window starts at 0 and moves on to 12, where the end
    // of the text is reached and held for 0.5 seconds. The next step, 13, is too far and returns
    // to 0 for one second.
    if (WholeTextLength < PossibleCharactersCount + RunCounter) {
        RunCounter = 0;
        RunningTimer = 1;
    } else if (WholeTextLength == PossibleCharactersCount + RunCounter) {
        RunningTimer = 0.5f;
    }
    engine::TextElement* label = TextComp.get();
    if (!label) return;
    // Cuts by code points, not bytes, so a multi-byte character is never split.
    std::u32string all = engine::utf8::decode(TextString);
    size_t from = std::min(all.size(), static_cast<size_t>(std::max(RunCounter, 0)));
    size_t count = static_cast<size_t>(std::max(PossibleCharactersCount, 0));
    std::string shown;
    for (char32_t cp : all.substr(from, count))
        engine::utf8::append(shown, cp);
    label->setText(shown);
}

void UIChoiceRunningLine::update() {
    if (!Running) return;
    RunningTimer -= static_cast<float>(object().engine().time().deltaTime());
    if (RunningTimer < 0) Iterate();
}

int ChoiceCurrencyPosition(const std::vector<std::string>& currenciesInOrderOfUI,
                           const std::string& currency) {
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = lower(currency);
    for (size_t p = 0; p < currenciesInOrderOfUI.size(); ++p) {
        if (lower(currenciesInOrderOfUI[p]) != wanted) continue;
        // Places 0, 1, 2, 3 become -2, -1, 1, 2, so 0 is never returned. An unknown currency gets
        // -2, the same as the first.
        if (p == 0) return -2;
        if (p == 1) return -1;
        return static_cast<int>(p) - 1;
    }
    return -2;
}
