// The choice view: the menu line, one button per entry with its price, lock and face, and
// the pointer states that end, on release, in the reading session's choice handler.
#include "accounts/AnalyticsC.h"
#include "engine/base/Log.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiSystem.h"
#include "reading/ChangePicture.h"
#include "reading/ChoiceUIData.h"
#include "reading/FaceContrast.h"
#include "reading/ScreenNodes.h"
#include "reading/UIBookInfo.h"
#include "story/AIReader.h"
#include "story/BookController.h"

#include <algorithm>

namespace {

using screen_nodes::at;
using screen_nodes::componentAt;

// Matches the marker anywhere in the id, not just at its start. These books have a separate
// blocked face at index 0 of their state lists, so the answer shifts the index used in ChoiceFace.
bool isZozizoze(const std::string& bookId) {
    return bookId.find("Zozizoze_") != std::string::npos;
}

// An exception from the flow player becomes an empty id, so a failed lookup does not stop the
// choice from being built or reported.
std::string currentTechId(BookController& bc) {
    try {
        return bc.FlowPlayer.GetCurrentObjectTechId();
    } catch (const std::exception&) {
        return "";
    }
}

// Null when there is no controller or it has no bundles controller yet, so callers test the
// pointer before reading a field. It points at the controller's own meta and is meant for use at
// once, not for keeping.
const AJLinkerMeta* metaOf(const BookController* bc) {
    return bc && bc->BundlesC ? &bc->BundlesC->GetMeta() : nullptr;
}

// How a priced or conditioned entry shows, from the choice record.
struct EntryView {
    // 0 is the regular face and -1 the premium one; 1 and up count the book's currencies from one.
    // ChoiceFace reads the same numbering.
    int position = 0;
    bool locked = false;
    std::string amount;
    // Set for conditioned entries only; a priced entry leaves it empty, so its face is chosen by
    // position alone.
    std::optional<std::string> faceCurrency;
};

// Takes the entry by mutable reference because a saved one is changed in the record itself, not
// just in the view. The `met` pointer lets both entry kinds share the code below the branches.
EntryView viewOf(ChoiceEntry& entry, bool saved, const std::vector<std::string>& currencies) {
    EntryView v;
    bool* met = nullptr;
    int amount = 0;
    std::string currency;
    if (entry.Type == EChoiceEntryType::WithCondition) {
        auto& e = static_cast<ChoiceEntryWithCondition&>(entry);
        met = &e.CompareResult;
        amount = e.CompareDisplayValue;
        currency = e.CompareCurrency;
        v.faceCurrency = e.CompareCurrency;
    } else if (entry.Type == EChoiceEntryType::WithPrice) {
        auto& e = static_cast<ChoiceEntryWithPrice&>(entry);
        met = &e.EnoughResources;
        amount = e.PriceValue;
        currency = e.PriceCurrency;
    } else {
        return v; // plain (the compound kind is never built)
    }
    // An entry already paid for returns with position 0, no amount and no lock, so it looks like a
    // plain one whatever it cost.
    if (saved) {
        *met = true; // so that the session finds the paid entry open
        return v;
    }
    v.position = ChoiceCurrencyPosition(currencies, currency);
    v.amount = std::to_string(amount);
    // An unmet premium entry (-1) is left unlocked and keeps its pointer listeners, so the tap
    // still reaches the session. With a position of 2 and the condition unmet, the entry is
    // locked.
    v.locked = !*met && v.position >= 0;
    return v;
}

} // namespace

void UIBookInfo::BuildDialogEntries(const DialogChoice& choice) {
    if (engine::Object* next = unsensoredNextButton.get()) next->setActive(false);
    if (ChangeLocationTimer <= 0) {
        BuildChoiceNow(choice);
        return;
    }
    engine::log::info("ChangeLocationTimer > 0f");
    // The choice is captured by value because the caller's reference may be gone when the pause
    // ends. Storing it replaces an action still waiting, and the routine of that action is stopped
    // next, so one build at most is pending.
    ChangeLocationWaitingAct = [this, choice] { BuildChoiceNow(choice); };
    if (ChangeLocationWaitingCor) stopRoutine(ChangeLocationWaitingCor);
    // The extra tenth of a second lets the location timer run out first: with 1.5 s left the build
    // starts after about 1.6 s.
    ChangeLocationWaitingCor = delay(ChangeLocationTimer + 0.1, [this] {
        // Taken first, so a later skip of the pause does not build the choice again.
        std::function<void()> act = std::move(ChangeLocationWaitingAct);
        // A moved-from std::function has no guaranteed state, so it is emptied explicitly. Doing
        // this before the call also keeps a new waiting action that `act` itself might store.
        ChangeLocationWaitingAct = nullptr;
        if (act) act();
    });
}

void UIBookInfo::BuildChoiceNow(const DialogChoice& choice) {
    auto data = std::make_shared<ChoiceUIData>();
    // Installed before the line is shown, so that the end handler of an earlier choice no longer
    // matches the current record and builds nothing.
    ChoiceUIStruct = data;
    const bool heroSpeaks = BookC && BookC->GetMainPersonID() == "Main";
    const std::string speaker = heroSpeaks ? BookC->PlayerName : choice.SpeakerLocalizedName;
    // The end handler holds the record weakly; a strong reference would keep an abandoned choice
    // alive for as long as the handler is stored.
    std::weak_ptr<ChoiceUIData> weak = data;
    ShowDialogueFragment(speaker, choice.SpeakerData, EChEmotion::Standart, choice.MenuText, true,
                         [this, choice, weak] {
                             // The choice may have been cleared while its line was shown.
                             std::shared_ptr<ChoiceUIData> shown = weak.lock();
                             if (shown && shown == ChoiceUIStruct) BuildChoiceButtons(choice, shown);
                         });
}

// Runs once the menu line has been shown. The order matters: the template is switched on to be
// measured and cloned, the buttons are made, and the templates are hidden only after the last
// clone.
void UIBookInfo::BuildChoiceButtons(const DialogChoice& choice, const std::shared_ptr<ChoiceUIData>& data) {
    const int count = static_cast<int>(choice.Entries.size());
    if (engine::Object* pattern = ChoiceEntryPattern.get()) pattern->setActive(true);
    for (auto& background : ChoicesBackgrounds)
        if (engine::Object* b = background.get()) b->setActive(false);
    engine::Object* holder = ChoicesBackgrounds[0] ? ChoicesBackgrounds[0]->parent() : nullptr;
    if (holder) {
        // The holder is made as tall as all the buttons together: a minimum height of 120 and
        // three entries give 360. A missing layout element or a negative height counts as 0.
        float h = 0;
        if (engine::Object* pattern = ChoiceEntryPattern.get())
            if (auto* le = pattern->getComponent<engine::LayoutElement>())
                h = std::max(0.0f, le->minHeight());
        holder->setAnchoredPosition({0, 0});
        holder->setSizeDelta({0, h * static_cast<float>(count)});
    }

    // Collected over the whole loop so that a choice with several premium entries is reported
    // once. Plain entries leave `currency` null and are passed over.
    bool premium = false;
    for (int n = 0; n < count; ++n) {
        BuildChoiceButton(choice, n, data);
        const ChoiceEntry& e = *choice.Entries[static_cast<size_t>(n)];
        const std::string* currency = nullptr;
        if (e.Type == EChoiceEntryType::WithCondition)
            currency = &static_cast<const ChoiceEntryWithCondition&>(e).CompareCurrency;
        else if (e.Type == EChoiceEntryType::WithPrice)
            currency = &static_cast<const ChoiceEntryWithPrice&>(e).PriceCurrency;
        if (const AJLinkerMeta* meta = metaOf(BookC); currency && meta)
            premium = premium || ChoiceCurrencyPosition(meta->CurrenciesInOrderOfUI, *currency) == -1;
    }
    if (premium) ReportPremiumChoice();

    if (engine::Object* timer = ChoiceTimerBlock.get())
        timer->setActiveRecursively(choice.Type == EDialogChoiceType::WithTimer);
    // The clones are siblings of the templates, not children, so hiding the templates leaves the
    // new buttons visible.
    for (engine::Object* pattern :
         {ChoiceEntryPattern.get(), SecondChoiceEntryPattern.get(), RewardChoiceEntryPattern.get()})
        if (pattern) pattern->setActive(false);

    if (AIReader::instance && BookC) {
        std::optional<StorySnapshot> snapshot = BookC->GetLastPointSnapshot();
        // Told last, when the buttons exist. Without a stored snapshot a default one is passed, so
        // the handler still gets the entry count.
        AIReader::instance->ChoiceHasBeenShownHandler(true, choice.RootTechID,
                                                      snapshot.value_or(StorySnapshot{}), count);
    }
}

void UIBookInfo::BuildChoiceButton(const DialogChoice& choice, int n,
                                   const std::shared_ptr<ChoiceUIData>& data) {
    ChoiceEntry& entry = *choice.Entries[static_cast<size_t>(n)];
    // A saved purchase is identified by the current object's id together with the entry's index,
    // so `n` must be the position in `choice.Entries`, not a count of visible buttons.
    const bool saved = BookC && BookC->CheckPremiumChoiceIsSaved(currentTechId(*BookC), n);
    // A conditioned entry keeps the second template even when saved, while a priced one falls back
    // to the plain template once it is paid for.
    const bool second = entry.Type == EChoiceEntryType::WithCondition ||
                        (entry.Type == EChoiceEntryType::WithPrice && !saved);
    engine::Object* pattern = second ? SecondChoiceEntryPattern.get() : ChoiceEntryPattern.get();
    if (!pattern) return;
    engine::Object& source = *pattern;
    engine::Object& button = engine::instantiate(source, source.parent());
    button.setName(std::to_string(n));
    button.setLocalScale(source.rect().localScale);
    button.setAnchoredPosition(source.rect().anchoredPosition);
    button.setLocalZ(source.rect().localZ);
    button.setActive(true); // the second template may still be off
    // A clone resolves its pictures again by name; the skin's pictures come from the book's
    // bundle, so hand them over from the pattern.
    for (const char* part : {"LockIcon", "Background/BlockedBack"}) {
        auto* from = componentAt<engine::Image>(&source, part);
        auto* to = componentAt<engine::Image>(&button, part);
        if (from && to && from->sprite()) to->setSprite(from->sprite());
    }

    const AJLinkerMeta* meta = metaOf(BookC);
    const std::string hero = BookC ? BookC->PlayerName : std::string();
    if (auto* phrase = componentAt<engine::TextElement>(&button, "Background/PhraseText")) {
        // Both spellings of the placeholder are replaced, even inside a longer word. Without a
        // controller the name is empty and the placeholder simply disappears.
        phrase->setText(engine::text::replaceAll(engine::text::replaceAll(entry.Text, "pname", hero), "Pname", hero));
        if (meta && meta->UIChoiceBlockFontSize > 0)
            phrase->setFontSize(static_cast<float>(meta->UIChoiceBlockFontSize));
    }

    static const std::vector<std::string> noCurrencies;
    EntryView view = viewOf(entry, saved, meta ? meta->CurrenciesInOrderOfUI : noCurrencies);
    // Written for plain and saved entries too, where the amount is empty, so that the template's
    // sample text does not show.
    if (auto* amount = componentAt<engine::TextElement>(&button, "Background/ResCountText"))
        amount->setText(view.amount);

    // Other books have no blocked face in their lists, and asking for one would give index -1.
    // Their locked entries use the idle face and are told apart by the grey tint and the lock
    // icon.
    const ESpriteState state = view.locked && isZozizoze(BookID) ? ESpriteState::Blocked : ESpriteState::Idle;
    if (auto* face = componentAt<engine::Image>(&button, "Background")) {
        const SpritePtr sprite = GetChoiceSpriteState(view.position, state, view.faceCurrency);
        const engine::Color tint = view.locked ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
        face->setSprite(sprite);
        face->setColor(tint);
        // The skin's text colour stays where it reads on this face.
        for (const char* label : {"Background/PhraseText", "Background/ResCountText"})
            if (auto* text = componentAt<engine::TextElement>(&button, label))
                text->setColor(ReadableTextColor(sprite.get(), tint, text->color()));
    }
    // The premium face is deep in every skin: a dark text gives way to a light one on it.
    if (view.position == -1)
        for (const char* part : {"Background/PhraseText", "Background/ResCountText"})
            if (auto* text = componentAt<engine::TextElement>(&button, part)) {
                const engine::Color c = text->color();
                // The weighted sum is the perceived brightness. A text of (0.6, 0.2, 0.2) gives
                // about 0.32 and is replaced, while (0.2, 0.8, 0.2) gives about 0.55 and stays.
                // The alpha is kept. This runs after the general contrast step, so it has the last
                // word.
                if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 0.5f) text->setColor({0.965f, 0.906f, 0.757f, c.a});
            }
    if (engine::Object* lock = button.findChild("LockIcon")) lock->setActive(view.locked);
    if (engine::Object* blocked = at(&button, "Background/BlockedBack")) blocked->setActive(false);

    auto* trigger = button.getComponent<engine::EventTrigger>();
    if (!trigger) trigger = &button.addComponent<engine::EventTrigger>();
    // A locked button gets no listeners here, so a tap on it neither changes its state nor chooses
    // it.
    if (!view.locked) {
        using Kind = engine::PointerEventKind;
        // Listeners live as long as the button, which may outlast the choice; with a weak
        // reference a late event finds no record and does nothing.
        std::weak_ptr<ChoiceUIData> weak = data;
        auto setState = [weak, n](ChoiceEntryUIState s) {
            if (std::shared_ptr<ChoiceUIData> d = weak.lock()) d->SetState(n, s);
        };
        trigger->addListener(Kind::Down, [setState](const engine::PointerEventData&) {
            setState(ChoiceEntryUIState::Pressed);
        });
        trigger->addListener(
            Kind::Exit, [setState](const engine::PointerEventData&) { setState(ChoiceEntryUIState::Idle); });
        trigger->addListener(Kind::Enter, [this, setState](const engine::PointerEventData&) {
            // A finger that slides onto a button while held presses it, whereas a mere hover
            // leaves it idle. Without a UI system the button is treated as not pressed.
            engine::UiSystem* ui = engine::UiSystem::of(engine());
            setState(ui && ui->input().pointerHeld() ? ChoiceEntryUIState::Pressed
                                                     : ChoiceEntryUIState::Idle);
        });
        // The release goes to the button pressed last, wherever the press began.
        trigger->addListener(Kind::Up, [this](const engine::PointerEventData&) {
            // The local copy keeps the record alive during Choose, since the handler it ends in
            // may clear or replace `ChoiceUIStruct`.
            if (std::shared_ptr<ChoiceUIData> shown = ChoiceUIStruct) shown->Choose();
        });
    }

    ChoiceUIEntry record;
    record.RootGO = &button;
    BookController* bc = BookC;
    // Captures the controller and the index rather than the screen, so the handler does not depend
    // on this screen still existing.
    record.Handler = [bc, n] {
        if (bc) bc->ChooseChoiceEntryHandler(n, false, 0);
    };
    // The record carries no index, yet the listeners address it by `n`, so records have to be
    // added in entry order. Locked entries are added too, which keeps the numbering in step.
    data->AddChoice(std::move(record));
}

void UIBookInfo::ReportPremiumChoice() {
    AnalyticsC* analytics = AnalyticsC::Instance();
    if (!analytics || !BookC) return;
    std::string version;
    if (const AJLinkerMeta* meta = metaOf(BookC); meta && meta->Version.is_object()) {
        auto bin = meta->Version.find("BinVersion");
        // The type is checked first because reading a JSON value of another type as a string
        // throws. A missing or non-string version is reported as empty.
        if (bin != meta->Version.end() && bin->is_string()) version = bin->get<std::string>();
    }
    analytics->RegisterPremiumChoiceAnalyze(BookID, version, currentTechId(*BookC),
                                            BookC->GetCurrenciesSnapshot(), BookC->GetCurrentChapterN());
}

SpritePtr UIBookInfo::GetChoiceSpriteState(int type, ESpriteState state,
                                           const std::optional<std::string>& currencyName) {
    // A regular face that is missing is returned as null at once, since the fall-back would only
    // ask for the same face again.
    if (SpritePtr face = ChoiceFace(type, state, currencyName); face || type == 0) return face;
    // A currency the skin has no face for (karma in a book whose art has none) takes the regular one.
    LogOncePerBook("no choice face for " + currencyName.value_or("position " + std::to_string(type)) +
                   "; the regular face is used");
    return ChoiceFace(0, state, std::nullopt);
}

SpritePtr UIBookInfo::ChoiceFace(int type, ESpriteState state, const std::optional<std::string>& currencyName) {
    // The lists of most books start at the idle face: Idle gives 0, Pressed 1, Released 2, and
    // Blocked -1, which `pick` turns into null. In the books with a blocked face the state number
    // is the index itself.
    const int i = static_cast<int>(state) - (isZozizoze(BookID) ? 0 : 1);
    // The list is returned by value, so it is kept in a local; begin and end taken from two
    // separate calls would belong to different vectors.
    const std::vector<std::string> baseUI = booksBaseUI();
    const bool appSkin = std::find(baseUI.begin(), baseUI.end(), BookID) != baseUI.end();
    auto pick = [i](const UIBookButtonSpritesData& set) -> SpritePtr {
        return i >= 0 && i < static_cast<int>(set.States.size()) ? set.States[static_cast<size_t>(i)]
                                                                 : nullptr;
    };
    // In the app's own skin the regular face is the same for every state, so `state` has no effect
    // there.
    if (type == 0) return appSkin ? ChangePicture::GetSpriteForBookBaseUI(std::nullopt) : pick(RegularChoice);
    if (type == -1)
        return ChangePicture::instance ? ChangePicture::instance->GetSpriteWithHearts(BookID) : nullptr;
    if (type == -2) return ChangePicture::GetSpriteForBookBaseUI(currencyName);
    if (type < -2) return nullptr;
    // Applies only when the caller names the currency; a priced entry in the same book names none
    // and goes on to the numbered sets below.
    if (currencyName && appSkin) return ChangePicture::GetSpriteForBookBaseUI(currencyName);
    // Positions count from one and sets from zero. With three currency sets, positions 1 to 3 pick
    // sets 0 to 2, position 4 picks the karma faces, and 5 gives null, so the caller falls back to
    // the regular face.
    const size_t set = static_cast<size_t>(type - 1);
    if (set == CurrenciesChoices.size()) return pick(KarmaChoice);
    return set < CurrenciesChoices.size() ? pick(CurrenciesChoices[set]) : nullptr;
}
