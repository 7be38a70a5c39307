/*
 * Shows a book before it is read: cover, progress, priced buttons and a panel that unfolds to a
 * description and similar books. SetValues sets bookName, which the later steps rely on, and
 * starts the measuring of the panel's two heights. Unfolding runs from Fold to ShowDescription
 * and, once the text is shown, to ShowSimilarBooks. Folding goes the other way: the hidden text
 * makes OnBlockHidden hide the shelf, and the hidden shelf sets wasSimilarDestroyed, for which
 * Fold waits before it shrinks the panel.
 */
#include "home/PreviewBookHandler.h"

#include "economy/StoreHandler.h"
#include "engine/core/Engine.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/FitCoverImage.h"
#include "foundation/IdleAnimations.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/TextBox.h"
#include "foundation/UIScreen.h"
#include "home/BookModulesHandler.h"
#include "home/UIManager.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

#include <algorithm>

namespace {

UIManager* home() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

float screenAspect() {
    const engine::Vec2 screen = UIScreen::Size();
    return screen.y > 0 ? screen.x / screen.y : 0;
}

void setAlpha(const engine::Ref<engine::Image>& image, float alpha) {
    if (engine::Image* i = image.get()) {
        engine::Color c = i->color();
        c.a = alpha;
        i->setColor(c);
    }
}

// Replaces the first match only and returns the text unchanged when there is none.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

} // namespace

void PreviewBookHandler::start() {
    BaseUnit::start();
    if (engine::Toggle* toggle = arrowToggle.get(); toggle && !toggleBound_) {
        // Guards against a second subscription, which would start the fold twice for one change of
        // the toggle.
        toggleBound_ = true;
        toggle->onValueChanged().add(*this, [this](bool on) { OnArrowToggle(on); });
    }
    if (engine::Image* down = downArrow.get()) down->setColor({1, 1, 1, 0});
    toDestroyUnitOnHide = true;
    if (engine::TextElement* name = bookNameTMP.get())
        if (auto* element = name->object().getComponent<engine::LayoutElement>())
            element->setMinHeight(screenAspect() > 0.7f ? 150.f : 250.f);
}

Page* PreviewBookHandler::SetValues(const std::any& data) {
    // The pointer form of any_cast gives null for data of another type, and the name is then empty
    // instead of an exception being thrown.
    const auto* id = std::any_cast<std::string>(&data);
    bookName = id ? *id : std::string();
    if (const AvailableBookInfo* info = FullBookInfo::GetAvilableBookInfo(bookName))
        availableBookInfo = *info;

    if (engine::Image* cover = coverImage.get()) {
        cover->setSprite(FullBookInfo::GetLoadingCover(bookName));
        FitCoverImage::FitCover(cover->object(), FullBookInfo::IsDate(bookName),
                                availableBookInfo.IsCoverWithoutTitle());
    }
    if (engine::Image* logo = coverLogoImage.get()) {
        const SpritePtr sprite = FullBookInfo::GetCoverLogoSprite(bookName);
        // The separate logo is for narrow screens: 9:16 shows it when the book has one, 3:4 hides
        // it.
        const bool show = sprite && screenAspect() < 0.7f;
        logo->object().setActive(show);
        if (show) logo->setSprite(sprite);
    }

    if (engine::TextElement* name = bookNameTMP.get())
        name->setText(FullBookInfo::GetLocalizedBookName(bookName).value_or(""));
    SetChapterProgress();
    if (engine::TextElement* author = tagsTMP.get()) {
        const std::string who = FullBookInfo::GetAuther(bookName);
        author->object().setActive(!who.empty());
        author->setText(who.empty() ? std::string() : Localiz::G("story_author") + ": " + who);
    }

    LastPreviewingBookName = bookName;
    BuildButtons();
    mainRT = &object();
    startRoutine(MeasureFoldSizes());
    // Marks a launch that succeeded; the paid path clears the mark again before it starts a new
    // one.
    if (UIManager* manager = home())
        manager->OnEndSuccessfulLoadEvent.add(*this, [this] { isSucsseful = true; });
    return this;
}

void PreviewBookHandler::SetChapterProgress() {
    if (engine::TextElement* chapters = chaptersTMP.get())
        chapters->setText(replaceFirst(Localiz::G("ReadingProgress"), "{0}",
                                       FullBookInfo::GetCurrentChapterAndTotal(bookName)));
}

// The buttons are rebuilt along with the text, because reading may have changed which of them
// apply and what they cost.
void PreviewBookHandler::UpdateReadingProgress() {
    SetChapterProgress();
    BuildButtons();
}

void PreviewBookHandler::BuildButtons() {
    engine::Object* parent = buttonsParent.get();
    if (!parent) return;
    // Clearing first keeps a refresh from adding a second set of buttons.
    engine::destroyAllChildren(*parent);
    const ReadingProgress progress = FullBookInfo::GetReadingProgress(bookName);
    if (auto* group = parent->getComponent<engine::HorizontalOrVerticalLayoutGroup>()) {
        engine::LayoutPadding padding = group->padding();
        // A paused book gets two buttons and needs the wider row; the other states get one, held
        // narrower by the larger margins.
        padding.left = padding.right = progress == ReadingProgress::Pause ? 50 : 175;
        group->setPadding(padding);
    }
    const auto& values = ServerManager::JsonData.valuesBox;
    auto make = [parent](const ButtonTemplateConfig& config, bool show) {
        ButtonTemplateHandler* button = ButtonTemplateHandler::CreateButton(parent);
        if (!button) return;
        if (auto* element = button->getComponent<engine::LayoutElement>()) element->setPreferredHeight(100);
        button->SetValues(config);
        if (show) button->Show();
    };
    // These callbacks use the page itself, whereas the free continue button below carries its own
    // copy of the book's name.
    auto paid = [this](EShopSection currency) {
        return [this, currency] { OnClickToStartReStartToContinue(currency, false); };
    };
    if (progress != ReadingProgress::Pause) {
        make(ButtonTemplateConfig(paid(EShopSection::Tickets), Localiz::G("PreBookStartBook"),
                                  values.chapterCostInTickets, EShopSection::Tickets),
             true);
        return;
    }
    // A paused book due for a new chapter pays tickets for it; in the middle of a chapter the
    // button launches for free. The restart for hearts is offered in both cases.
    if (FullBookInfo::IsNewChapterToStart(bookName)) {
        make(ButtonTemplateConfig(paid(EShopSection::Tickets), Localiz::G("NextChapter"),
                                  values.chapterCostInTickets, EShopSection::Tickets),
             false);
    } else {
        const std::string book = bookName;
        make(ButtonTemplateConfig(
                 [book] {
                     if (UIManager* manager = home()) manager->LoadBook(book, false);
                 },
                 Localiz::G("PreBookContinueButton"), 0, EShopSection::Tickets),
             false);
    }
    make(ButtonTemplateConfig(paid(EShopSection::Hearts), Localiz::G("RestartBookButton"),
                              values.reStartReadingCostInHearts, EShopSection::Hearts),
         true);
}

// The currency decides the action: hearts restart the book, tickets start it or open its next
// chapter. The second argument is not used.
void PreviewBookHandler::OnClickToStartReStartToContinue(EShopSection currency, bool /*toContinue*/) {
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    const auto& values = ServerManager::JsonData.valuesBox;
    const bool hearts = currency == EShopSection::Hearts;
    const int price = hearts ? values.reStartReadingCostInHearts : values.chapterCostInTickets;
    // Without a save the balance is 0, so a price above 0 leads to the store. With 3 hearts and a
    // price of 5 the store opens on hearts and nothing is launched.
    const int balance = save ? (hearts ? save->Hearts : save->Tickets) : 0;
    if (balance < price) {
        StoreHandler::CreateStorePopUp(currency, PurchaseSourceEnum::PreviewWindow);
        return;
    }
    isSucsseful = false;
    // The launch carries its price and takes it once its own book has opened.
    if (UIManager* manager = home())
        manager->LoadBook(bookName, hearts, {{currency, -price}}, PurchaseSourceEnum::PreviewWindow);
}

// Gives the room a line takes in the folded panel: 0 when it is missing, inactive or without a
// layout element, and a negative minimum also counts as 0.
float PreviewBookHandler::MinHeightOf(engine::Object* o) {
    if (!o || !o->activeSelf()) return 0;
    auto* element = o->getComponent<engine::LayoutElement>();
    return element ? std::max(0.f, element->minHeight()) : 0;
}

engine::Routine PreviewBookHandler::MeasureFoldSizes() {
    // Waits one frame so that the sizes are read after the layout has had a chance to run on the
    // new texts.
    co_await engine::nextFrame();
    deployedVector2 = {0, GetRectSizes().y};
    // The folded height is the sum of the visible lines and the content's bottom padding. An arrow
    // of 60, a name of 250, chapters of 40 and a padding of 20, with the author hidden, make 370.
    float folded = 0;
    if (engine::Toggle* toggle = arrowToggle.get()) folded += MinHeightOf(&toggle->object());
    if (engine::TextElement* t = bookNameTMP.get()) folded += MinHeightOf(&t->object());
    if (engine::TextElement* t = chaptersTMP.get()) folded += MinHeightOf(&t->object());
    // A hidden author line takes no room in the folded panel.
    if (engine::TextElement* t = tagsTMP.get()) folded += MinHeightOf(&t->object());
    if (engine::ScrollView* panel = movingScrollRect.get()) {
        if (engine::Object* content = panel->content())
            if (auto* group = content->getComponent<engine::VerticalLayoutGroup>())
                folded += group->padding().bottom;
        rolledUpVector2 = {0, folded};
        panel->object().setSizeDelta(rolledUpVector2);
    }
}

void PreviewBookHandler::OnArrowToggle(bool unfold) {
    // Two folds at once would both write the panel's size. The new one starts from the size the
    // stopped one had reached, so the panel does not jump.
    if (movingCouratine.running()) stopRoutine(movingCouratine);
    movingCouratine = startRoutine(Fold(unfold));
}

void PreviewBookHandler::SetPanelAlpha(float alpha) {
    if (engine::ScrollView* panel = movingScrollRect.get())
        if (auto* backing = panel->getComponent<engine::Image>()) backing->setColor({1, 1, 1, alpha});
}

engine::Routine PreviewBookHandler::Fold(bool unfold) {
    engine::ScrollView* panel = movingScrollRect.get();
    if (!panel) co_return;
    engine::Ref<engine::Object> panelObject(&panel->object());
    const engine::Vec2 from = panel->object().rect().sizeDelta;
    const engine::Vec2 to = unfold ? deployedVector2 : rolledUpVector2;
    // During the move the arrow of the state being left stays visible; the two are swapped at the
    // end.
    setAlpha(upArrow, unfold ? alfaValue : 0);
    setAlpha(downArrow, unfold ? 0 : alfaValue);

    if (!unfold) {
        if (BaseUnit* text = descriptionBlock.second.get()) {
            // A block still waiting to show would otherwise appear after the fold.
            text->stopAllRoutines();
            text->toDestroyParentOnHide = true;
            text->Hide();
        }
        // The panel shrinks only after OnBlockHidden has reported the blocks gone, so they are not
        // squeezed while still in view.
        co_await engine::waitUntil([this] { return wasSimilarDestroyed; });
    }

    float t = 0;
    while (t < 1) {
        t += static_cast<float>(engine().time().deltaTime()) * speedAnimation;
        // The last step usually overshoots 1, for example 1.05; the clamp keeps the size and the
        // alpha within their end values.
        const float k = std::clamp(t, 0.f, 1.f);
        // Checked on each pass, since the panel may have been destroyed during the frame waited
        // for.
        if (!panelObject) co_return;
        panelObject->setSizeDelta({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        SetPanelAlpha(unfold ? alfaValue * k : alfaValue * (1 - k));
        if (t < 1) co_await engine::nextFrame();
    }
    panelObject->setSizeDelta(to);
    movingCouratine = {};
    setAlpha(upArrow, unfold ? 0 : alfaValue);
    setAlpha(downArrow, unfold ? alfaValue : 0);
    // Reached by a completed unfold only, so one that was interrupted adds no description.
    if (unfold) ShowDescription();
}

void PreviewBookHandler::ShowDescription() {
    engine::Object* parent = descriptionParent.get();
    if (!parent) return;
    auto [box, unit] =
        TextBox::CreateTextIsideBox(FullBookInfo::GetLocalizedBookDescription(bookName).value_or(""), parent);
    // Kept so that a later fold can find the text and hide it.
    descriptionBlock = {box, unit};
    auto* text = dynamic_cast<TextBox*>(unit);
    if (!text) return;
    if (box) box->object().setAsLastSibling();
    // Both events are subscribed before the routine that shows the text starts, so neither can be
    // missed.
    text->PostShowAction.add(*this, [this](Page*) { ShowSimilarBooks(); });
    text->PostHideAction.add(*this, [this](Page* block) { OnBlockHidden(block); });
    // Runs on the text block itself, which is why Fold can cancel a pending show with the block's
    // stopAllRoutines.
    text->startRoutine(text->SetSizeAndShow());
}

void PreviewBookHandler::ShowSimilarBooks() {
    const std::vector<std::string> similar = FullBookInfo::GetSimilarBooks(bookName);
    engine::Object* parent = similarBooksParent.get();
    if (similar.empty() || !parent) return;
    auto [box, shelf] = BookModulesHandler::InstallAModule(parent, ServerGenreData("Similar", similar));
    similarBlock = {box, shelf};
    if (!shelf) return;
    shelf->PostHideAction.add(*this, [this](Page* block) { OnBlockHidden(block); });
    if (engine::Object* first = shelf->object().child(0)) {
        if (auto* image = first->getComponent<engine::Image>()) image->setEnabled(false);
        if (engine::Object* inner = first->child(0)) inner->setAnchorMin({0, 0});
    }
    // Set once a shelf exists, so that the next fold waits for it; without similar books the flag
    // is left as it was.
    wasSimilarDestroyed = false;
}

// Handles both blocks. When the text hides while the shelf is alive, the flag stays as it is and
// the shelf is hidden; the shelf's own event then comes back here and sets it. With no live shelf,
// the text's event sets the flag directly.
void PreviewBookHandler::OnBlockHidden(Page* block) {
    if (!block) return;
    BaseUnit* similar = similarBlock.second.get();
    if (!similar || similar->isPendingDestroy() || block->unitName == UIUnitsNames::BookModule)
        wasSimilarDestroyed = true;
    if (block->unitName == UIUnitsNames::TextBlock && similar && !similar->isPendingDestroy())
        similar->Hide();
}

// Runs the scaling on one arrow at a time: true animates the up arrow and rests the down arrow,
// false the reverse. An arrow without the animation is skipped.
void PreviewBookHandler::ToSetArrowAnimation(bool state) {
    auto play = [](const engine::Ref<engine::Image>& arrow, bool on) {
        if (engine::Image* image = arrow.get())
            if (auto* animation = image->getComponent<ScalingInUpdate>()) animation->setEnabled(on);
    };
    play(upArrow, state);
    play(downArrow, !state);
}
