// The book's skin of the reading screen: counters, karma plate, button faces, plates and
// frames from the book's base-resources bundle, and the text colours of the standard dress.
#include "reading/UIBookInfo.h"
#include "engine/render/UiAssets.h"

#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "foundation/Getter.h"
#include "foundation/HelpUI.h"
#include "foundation/OwnDebug.h"
#include "reading/SkinSprites.h"
#include "engine/ui/TextOutline.h"
#include "story/BundlesController.h"

#include <algorithm>
#include <cctype>

namespace {

// Stands in for the meta when no bundles are set, so the methods below can bind a reference
// without null checks. It lives as long as the program, so the reference stays valid.
const AJLinkerMeta kNoMeta;

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The cast to unsigned char is required: std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The colours that the book sets only when their list has entries and its first is above 0.
bool SetByFirstEntry(const std::vector<int>& rgba) { return !rgba.empty() && rgba[0] > 0; }

// Passes null through, so lookups can be chained and a missing node anywhere on the way simply
// ends in null.
engine::Object* Path(engine::Object* node, std::string_view path) { return node ? node->findPath(path) : nullptr; }

engine::TextElement* TextOf(engine::Object* node) { return node ? node->getComponent<engine::TextElement>() : nullptr; }

} // namespace

// Loads the sprite, then takes its border from the bundle's asset record. Without a bundle or a
// record for the path, the loaded sprite is returned as it is.
SpritePtr SkinSprite(const engine::Bundle* bundle, const std::string& path) {
    SpritePtr sprite = LoadBundleSprite(bundle, path);
    if (!sprite || !bundle) return sprite;
    if (const engine::AssetInfo* asset = bundle->find(path, engine::AssetKind::Sprite)) {
        sprite->border = engine::spriteBorder(asset->border);
    }
    return sprite;
}

// Turns a list of 0 to 255 numbers into a colour. An empty list, more than four entries or a
// number out of range gives nullopt, and the caller then leaves its colour alone. For example,
// {255, 128} gives red 1, green about 0.5, blue 0 and alpha 1, with a warning about the missing
// entries.
std::optional<engine::Color> UIBookInfo::ReadMetaColor(const std::vector<int>& rgba, const char* name) {
    // all_of is true for an empty list, so emptiness needs its own test below.
    const bool inRange = std::all_of(rgba.begin(), rgba.end(), [](int v) { return v >= 0 && v <= 255; });
    if (rgba.empty() || rgba.size() > 4 || !inRange) {
        LogOncePerBook(std::string("The book's ") + name + " cannot be read; the template's colour stays");
        return std::nullopt;
    }
    if (rgba.size() < 4)
        LogOncePerBook(std::string("The book's ") + name + " has " + std::to_string(rgba.size()) +
                       " entries; the missing ones are 0, alpha 1");
    auto at = [&](size_t i, float missing) { return i < rgba.size() ? static_cast<float>(rgba[i]) / 255.0f : missing; };
    return engine::Color{at(0, 0), at(1, 0), at(2, 0), at(3, 1)};
}

// The set remembers the full text, and insert reports true only for a new one. This matters
// because the font walk can read the same bad colour again for one node after another.
void UIBookInfo::LogOncePerBook(const std::string& message) {
    if (loggedOnce_.insert(message).second) OwnDebug::LogWarning(BookID + ": " + message);
}

// Returns a copy, which InitUISprites shortens without touching the meta.
std::vector<std::string> UIBookInfo::GetBookCurrencies() const {
    return BundlesC ? BundlesC->Meta.CurrenciesInOrderOfUI : std::vector<std::string>{};
}

// Builds the resource counters first, then the karma plate, the button faces and the popup plates,
// and finally dresses the template. It alters the panel for good, destroying one plate group and
// duplicating the counter, so a second run on the same panel would start from the changed one.
void UIBookInfo::InitUISprites() {
    const AJLinkerMeta& meta = BundlesC ? BundlesC->Meta : kNoMeta;
    const engine::Bundle* bundle = BundlesC ? BundlesC->CurrentBRBundle.get() : nullptr;
    const std::string root = "Assets/Bundles/" + BookID + "/BaseResources/UI/Root";
    auto sprite = [&](const std::string& part) { return SkinSprite(bundle, root + part); };

    std::vector<std::string> currencies = GetBookCurrencies();
    // The first two currencies get no counter, button face or popup plate here; the indexes below
    // count from the third. The min keeps a list with fewer than two entries from being erased
    // past its end.
    currencies.erase(currencies.begin(), currencies.begin() + std::min<size_t>(2, currencies.size()));
    const std::string& karma = meta.KarmaCurrency;
    // A lone "-" in the meta means no karma, just like an empty name.
    const bool hasKarma = !karma.empty() && karma != "-";
    const bool zozizoze = Contains(BookID, "Zozizoze_");
    const bool zavevoda = Contains(BookID, "Zavevoda");
    // The order fixes each face's index in the button data. With "blocked" in front, idle is entry
    // 1; elsewhere it is entry 0.
    const std::vector<std::string> states = zozizoze ? std::vector<std::string>{"blocked", "idle", "pressed", "released"}
                                                     : std::vector<std::string>{"idle", "pressed", "released"};
    CurrenciesValues.clear();
    KarmaActive = false;
    KarmaInfo.reset();

    // Books drawn at full height keep their template's dress, but their counters are live
    // as every book's are.
    engine::Object* panel = wrapperBox ? wrapperBox->findChild("ResourcePanel") : nullptr;
    if (panel) {
        // The panel holds two layouts and one is kept: Type2 for a book with karma, whose
        // "dynamic" plate is used below, and Type1 for the others.
        engine::Object* drop = panel->findChild(hasKarma ? "ResourcesPlateType1" : "ResourcesPlateType2");
        engine::Object* group = panel->findChild(hasKarma ? "ResourcesPlateType2" : "ResourcesPlateType1");
        if (drop) engine::destroy(*drop);
        engine::Object* counter = group ? group->findChild("res_template") : nullptr;

        // The outer test passes over an unset colour silently; only a colour that counts as set
        // can cause a warning in ReadMetaColor.
        if (std::optional<engine::Color> resColor =
                SetByFirstEntry(meta.UIResTextColor) ? ReadMetaColor(meta.UIResTextColor, "UIResTextColor")
                                                     : std::nullopt) {
            if (auto* value = TextOf(Path(wrapperBox.get(), "IncreaseResourcesParent/IncreaseResources/Value")))
                value->setColor(*resColor);
            // Must come before the loop that duplicates the counter, so that the copies carry the
            // colour as well.
            if (auto* value = TextOf(Path(counter, "value"))) value->setColor(*resColor);
        }

        if (counter) {
            // With karma, the last currency is taken to be the karma one and gets its own plate
            // instead of a counter: three currencies leave last = 1, so two counters are made. The
            // size is cast to int first, so an empty list gives a negative number and the loop
            // does not run.
            const int last = static_cast<int>(currencies.size()) - (hasKarma ? 2 : 1);
            for (int i = last; i >= 0; --i) {
                // Copies are made from the last currency down, and the template itself becomes the
                // first. For A, B, C the row grows from the template alone to template, C, then
                // template, B, C, and finally the template turns into A.
                engine::Object& plate = i == 0 ? *counter : HelpUI::DuplicateTF(*counter);
                // Right after the template, so the row reads in the order of L too.
                if (i != 0) plate.setSiblingIndex(counter->siblingIndex() + 1);
                if (auto* image = plate.getComponent<engine::Image>()) {
                    const std::string& name = currencies[static_cast<size_t>(i)];
                    // These books take their plates from the resource folders instead of the
                    // bundle.
                    if (zavevoda)
                        image->setSprite(UIResourceFolders::LoadSprite(std::string(Getter::spritesPath) +
                                                                       "ResoursesPlates/resources_" + name + "_plate"));
                    else
                        image->setSprite(sprite("/Others/RecourcesPlates/resources_" + name + "_plate.png"));
                }
                // Inserting at the front undoes the backward loop, so entry i belongs to currency
                // i. A plate without a value text still adds a null entry, which keeps the indexes
                // aligned, so readers must check for null.
                CurrenciesValues.insert(CurrenciesValues.begin(), TextOf(plate.findChild("value")));
            }
            // With no currencies the loop has not run, and the unfilled template would stay in the
            // row.
            if (currencies.empty()) engine::destroy(*counter);
        }

        if (hasKarma) {
            KarmaActive = true;
            KarmaUIInfo info;
            std::string variable = karma;
            // Only the first letter is raised: "honor" becomes "Currency.Honor", the name by which
            // UpdateKarmaState reads the value. The text is known to be non-empty here, because
            // hasKarma requires it.
            variable[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(variable[0])));
            info.KarmaVariable = "Currency." + variable;
            if (engine::Object* plate = Path(group, "dynamic")) info.KarmaImg = plate->getComponent<engine::Image>();
            info.BadBorder = meta.KarmaBadBorder;
            info.GoodBorder = meta.KarmaGoodBorder;
            info.TopLimit = meta.KarmaTopLimit;
            // The folder uses the lower-case name, unlike the variable: "Honor" is looked up under
            // "honor/dynamic_".
            const std::string folder = "/Others/RecourcesPlates/" + Lower(karma) + "/dynamic_";
            // UpdateKarmaState picks by index, so the order must stay bad, normal, good. A value
            // equal to either border counts as normal: with borders 30 and 70, both 30 and 70 show
            // the middle face.
            info.States = {sprite(folder + "bad.png"), sprite(folder + "normal.png"), sprite(folder + "good.png")};
            // Added after the counters, to match the karma currency's place at the end of the
            // list.
            if (group) CurrenciesValues.emplace_back(TextOf(Path(group, "dynamic/value")));
            OwnDebug::Log("!!  KarmaInfo.KarmaVariable = " + info.KarmaVariable);
            // The move comes after the log line, which still needs the variable name in info.
            KarmaInfo = std::move(info);
        }
    }

    FirstClothesOfMHIsWithHat = meta.FirstClothesIsWithHat;

    // Makes one set of faces for a kind of button, with one entry per state in the order of the
    // states list.
    auto faces = [&](const std::string& kind) {
        UIBookButtonSpritesData data;
        for (const std::string& state : states)
            data.States.push_back(sprite("/Choice/ChoiceButtons/" + kind + "/btn_" + state + ".png"));
        return data;
    };
    RegularChoice = faces("default");
    CurrenciesChoices.clear();
    // When karma is active, the last currency's faces go to KarmaChoice instead of this list:
    // three currencies give two sets here plus the karma one. The test for an empty list also
    // keeps the unsigned subtraction from wrapping round.
    const size_t faceSets = KarmaActive && !currencies.empty() ? currencies.size() - 1 : currencies.size();
    for (size_t i = 0; i < faceSets; ++i)
        CurrenciesChoices.push_back(faces(currencies[i]));
    KarmaChoice = faceSets < currencies.size() ? faces(currencies.back()) : UIBookButtonSpritesData{};

    // One sprite per currency, karma included, in the same order as the list.
    // ShowIncreaseResourcesBlock indexes it with its resource index.
    IncrResPlateSprites.clear();
    for (const std::string& name : currencies)
        IncrResPlateSprites.push_back(
            zavevoda ? std::const_pointer_cast<engine::Sprite>(UIResourceFolders::LoadSprite(
                           std::string(Getter::spritesPath) + "ResoursesChangingPopUp/changing_" + name + "_popup"))
                     : sprite("/Others/ChangingResourcesPopups/changing_" + name + "_popup.png"));

    // The position in this list is the hexagon's index, so EmotionHexagons must not have more
    // entries than there are colours.
    const char* colours[] = {"red", "green", "purple", "yellow", "blue"};
    for (size_t i = 0; i < EmotionHexagons.size(); ++i)
        EmotionHexagons[i] = sprite(std::string("/CharacterPlates/") + colours[i] + "_character_plate.png");

    // Without a bundle the font paths keep their earlier values.
    if (bundle) {
        const std::string fonts = root + "/Others/Fonts/";
        _main_font = fonts + "main_font";
        _ch_name_font = fonts + "character_name_font";
        _prem_res_font = fonts + "premium_res_font";
    }

    AssignHandlers();
    InitStandartizedUI();
}

// Puts the book's art and text colours on the template's nodes. Art outside the base-UI test below
// goes on for every book that gets this far; the text plates, input field and accept buttons
// depend on that test.
void UIBookInfo::InitStandartizedUI() {
    const AJLinkerMeta& meta = BundlesC ? BundlesC->Meta : kNoMeta;
    if (FullGrowthBook()) return;
    const engine::Bundle* bundle = BundlesC ? BundlesC->CurrentBRBundle.get() : nullptr;
    const std::string root = "Assets/Bundles/" + BookID + "/BaseResources/UI/Root";
    engine::Object* r = &object();
    engine::Object* textRoot = Path(wrapperBox.get(), "Root");
    engine::Object* windows = Path(wrapperBox.get(), "WindowsAndNotifications");
    // A node the template lacks is skipped: the rest of the dress still goes on.
    auto dress = [&](engine::Object* node, const std::string& part) {
        if (auto* image = node ? node->getComponent<engine::Image>() : nullptr)
            image->setSprite(SkinSprite(bundle, root + part));
    };

    // Has to run before the two walks, which use the text colour and outline flags that it sets.
    InitializeFontsAndTextColors();
    // Only the text half gets the book's outline, resource and name colours; this half gets just
    // the main text colour.
    AssignFontsRecursively(r->findChild("TopAndCharacter"), false);
    AssignFontsRecursively(r->findChild("TextAndChoices"), true);

    dress(Path(ConsequencesBlock.get(), "WarnIcon"), "/Others/ConsequensesIcon/consequences_icon.png");
    dress(Path(textRoot, "MainHeroBlock/ChoiceBlock/TextAndBGPanel/TimerBlock/TimerIcon"),
          "/Choice/Timer/choice_timer_background.png");
    // Both line patterns: the second one draws the priced and conditioned options.
    for (const char* line : {"PatternLine1", "PatternLine2"})
        dress(Path(textRoot, std::string("MainHeroBlock/ChoiceBlock/ChoiceLines/") + line + "/LockIcon"),
              "/Choice/Lock/choice_lock.png");
    // The exception word is tested for emptiness first, because searching for an empty string
    // succeeds at position 0 and would make every book an exception.
    if (!Contains(BookID, "Zavevoda") && (ChoiceBackgroundsExceptionWord.empty() ||
                                          !Contains(BookID, ChoiceBackgroundsExceptionWord.c_str())))
        for (int n = 4; n >= 2; --n)
            dress(Path(MainHeroChoiceBlockTF.get(), "ChoisesBG/ChoiceWith" + std::to_string(n) + "Lines"),
                  "/Choice/ChoiceBackgrounds/choice_" + std::to_string(n) + "_variants_background.png");
    for (const char* line : {"PatternLine1", "PatternLine2"})
        dress(Path(textRoot, std::string("MainHeroBlock/ChoiceBlock/ChoiceLines/") + line + "/Background/BlockedBack"),
              "/Choice/Frames/blocked_choice_frame_idle.png");
    dress(Path(windows, "Notification"), "/Others/MessagePopups/message_popup_background.png");
    if (meta.WardrobeEnabled) dress(Path(windows, "Wardrobe/TextBlock"), "/Others/Wardrobe/text_plate.png");

    const std::vector<std::string> baseUI = booksBaseUI();
    // Books on the base-UI list keep the template's own plates, input field and accept buttons.
    // AssignFontsRecursively leaves the text colours of the same books alone.
    if (std::find(baseUI.begin(), baseUI.end(), BookID) == baseUI.end()) {
        dress(Path(textRoot, "SecondRoleBlock/CharacterNameBlock"), "/TextPlates/character_name_plate.png");
        dress(Path(textRoot, "MainHeroBlock/ChoiceBlock/TextAndBGPanel/CharacterNameBlock"),
              "/TextPlates/character_name_plate.png");
        dress(Path(windows, "TypeYourName/InputParent/InputField"), "/Others/InputField/input_bar_background.png");
        for (const char* small :
             {"SecondRoleBlock/Backgrounds/BackgroundSmall", "MainHeroBlock/TextBlock/Backgrounds/BackgroundSmall",
              "TellerBlock/BackgroundSmall", "MainHeroBlock/ChoiceBlock/TextAndBGPanel/TextBackground"})
            dress(Path(textRoot, small), "/TextPlates/small_text_plate.png");
        dress(Path(windows, "TypeYourName/InputParent"), "/TextPlates/small_text_plate.png");
        dress(Path(windows, "ChooseYourLook/TextBlock"), "/TextPlates/small_text_plate.png");
        // The prefixes end in a slash because the teller's backgrounds sit directly in its block,
        // while the other two have a Backgrounds node in between.
        for (const char* block : {"SecondRoleBlock/Backgrounds/", "MainHeroBlock/TextBlock/Backgrounds/", "TellerBlock/"}) {
            dress(Path(textRoot, std::string(block) + "BackgroundMedium"), "/TextPlates/medium_text_plate.png");
            dress(Path(textRoot, std::string(block) + "BackgroundBig"), "/TextPlates/big_text_plate.png");
            dress(Path(textRoot, std::string(block) + "BackgroundHuge"), "/TextPlates/huge_text_plate.png");
        }
        for (const char* window : {"TypeYourName/AcceptButton", "ChooseYourLook/AcceptButton", "Wardrobe/AcceptButton"})
            dress(Path(windows, window), "/Choice/ChoiceButtons/default/btn_idle.png");
    }
    // The boxes are numbered from 1, and the number appears twice in the path: for 2 it is
    // "Box2/2Variant/Emotion5Angle".
    for (int i = 1; i <= 3; ++i)
        dress(Path(windows, "ChooseYourLook/VariantPanel/Box" + std::to_string(i) + "/" + std::to_string(i) +
                                "Variant/Emotion5Angle"),
              "/CharacterPlates/blue_character_plate.png");
}

// Resets the main colour and both flags before reading the meta, so nothing from an earlier call
// shows through. A text colour that cannot be read leaves the default in place.
void UIBookInfo::InitializeFontsAndTextColors() {
    _main_text_color = engine::Color{1.0f, 232.0f / 255.0f, 185.0f / 255.0f, 1.0f}; // #FFE8B9
    _overrided_text_color = false;
    const AJLinkerMeta& meta = BundlesC ? BundlesC->Meta : kNoMeta;
    outlineColorRead_ = false;
    if (meta.UIOverridedTextColor) {
        _overrided_text_color = true;
        if (std::optional<engine::Color> text = ReadMetaColor(meta.UITextColor, "UITextColor")) _main_text_color = *text;
        // Read separately from the text colour, so one bad list does not discard the other. The
        // flag tells the walk whether the stored outline was really read, as the old value is not
        // cleared.
        if (std::optional<engine::Color> outline = ReadMetaColor(meta.UIOutlineColor, "UIOutlineColor")) {
            _outline_text_color = *outline;
            outlineColorRead_ = true;
        }
    }
}

// Sets text colours, and outlines where the flag allows, on the node first and then on its
// children. For a book on the base-UI list the walk changes nothing.
void UIBookInfo::AssignFontsRecursively(engine::Object* node, bool colorAndOutline) {
    if (!node) return;
    const AJLinkerMeta& meta = BundlesC ? BundlesC->Meta : kNoMeta;
    const std::vector<std::string> baseUI = booksBaseUI();
    const bool baseUIBook = std::find(baseUI.begin(), baseUI.end(), BookID) != baseUI.end();
    const std::string& name = node->name();

    if (auto* text = node->getComponent<engine::TextElement>(); text && !baseUIBook) {
        text->setColor(_main_text_color);
        if (colorAndOutline) {
            // Resource amounts take the resource colour if the book sets one and otherwise keep
            // the main colour given above. Their outline is left as it is.
            if (name == "ResCountText") {
                if (SetByFirstEntry(meta.UIResTextColor))
                    if (std::optional<engine::Color> c = ReadMetaColor(meta.UIResTextColor, "UIResTextColor"))
                        text->setColor(*c);
            } else if (_overrided_text_color && outlineColorRead_) {
                // An outline with alpha 0 means no outline, so the component is removed: {0, 0, 0,
                // 0} destroys it, while {0, 0, 0} gets the default alpha 1 and paints it black.
                if (auto* outline = node->getComponent<engine::TextOutline>()) {
                    if (_outline_text_color.a != 0)
                        outline->effectColor = _outline_text_color;
                    else
                        engine::destroy(*outline);
                }
            }
        }
    }

    // The flag is cleared for the children of the listed nodes, not for the node itself, which has
    // been handled above. Once cleared it stays so all the way down, so the text below gets only
    // the main colour.
    bool childFlag = colorAndOutline;
    static const char* const kPlainSubtrees[] = {"CharacterNameBlock", "InputField", "TimerBlock",
                                                 "WardrobePricePlate", "Notification"};
    if (!baseUIBook && colorAndOutline &&
        std::any_of(std::begin(kPlainSubtrees), std::end(kPlainSubtrees), [&](const char* n) { return name == n; }))
        childFlag = false;
    for (size_t i = 0; i < node->childCount(); ++i)
        AssignFontsRecursively(node->child(i), childFlag);
    // The name label keeps the book's name colour over what the walk gave it.
    if (!baseUIBook && colorAndOutline && name == "CharacterNameBlock")
        if (SetByFirstEntry(meta.UIChNameTextColor))
            if (std::optional<engine::Color> c = ReadMetaColor(meta.UIChNameTextColor, "UIChNameTextColor"))
                if (auto* label = TextOf(node->findChild("Name"))) label->setColor(*c);
}
