/*
 * Drives a running game the way a player would: finds pages, covers and buttons in the live object
 * tree, taps them, and saves screenshots. The lookups return null when nothing fits, and tap turns
 * null or a covered target into a fatal test failure. readUntil builds on tap and shootOnce to go
 * through a book one step at a time. A fatal assertion only leaves the function it stands in, so
 * callers that go on after a tap have to check for failure themselves.
 */
#include "GamePlayer.h"

#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/InfoPopUpHandler.h"
#include "home/CoverBookHandler.h"
#include "home/PreviewBookHandler.h"
#include "reading/ChoiceUIData.h"
#include "reading/EndChapterHandler.h"
#include "reading/UIBookInfo.h"

#include <gtest/gtest.h>

namespace e2e {

namespace {

bool On(engine::Object* o) { return o && o->activeInHierarchy(); }

// Prepends each name while climbing to the root, so a button reads as "/Root/Page/Button". Null
// gives "nothing", which lets failure messages pass a missing target or an empty hit straight in.
std::string PathOf(engine::Object* o) {
    std::string out;
    for (; o; o = o->parent()) out = "/" + o->name() + out;
    return out.empty() ? "nothing" : out;
}

// Drawn where the player sees it: in the screen's bounds, with some colour, under no
// faded-out layer.
bool Drawn(engine::TextElement& text) {
    if (!text.enabled() || text.drawColor().a <= 0) return false;
    for (engine::Object* o = &text.object(); o; o = o->parent())
        if (const auto* group = o->getComponent<engine::OpacityGroup>(); group && group->alpha() <= 0) return false;
    // Any overlap with the 1080 by 1920 screen counts, but touching an edge does not: x = -50 with
    // width 60 is in, x = 1080 is out.
    const engine::Rect r = engine::RectTransform(text.object()).worldBounds();
    return r.w > 0 && r.h > 0 && r.x < 1080 && r.xMax() > 0 && r.y < 1920 && r.yMax() > 0;
}

} // namespace

EndChapterHandler* Player::endPage() const { return shown<EndChapterHandler>(); }

// Stricter than coversScreen: a 1080 wide page slid to x = 540 has its centre at 1080 and fails
// here, while its left half still covers the screen there.
bool Player::visibleOnScreen(engine::Object& page) const {
    // Its centre is on the screen and what a tap there reaches is the page or something on it.
    auto c = engine::RectTransform(page).worldCorners();
    const engine::Vec2 centre = (c[0] + c[2]) * 0.5f;
    if (centre.x < 0 || centre.y < 0 || centre.x >= 1080 || centre.y >= 1920) return false;
    // The hit is usually a child of the page, so the climb looks for the page among its parents.
    // With no hit the loop is skipped and the answer is false.
    for (engine::Object* o = run->topAt(centre); o; o = o->parent())
        if (o == &page) return true;
    return false;
}

bool Player::coversScreen(engine::Object& page) const {
    const engine::Rect r = engine::RectTransform(page).worldBounds();
    const engine::OpacityGroup* group = page.getComponent<engine::OpacityGroup>();
    if (group && group->alpha() <= 0) return false;
    return r.w > 0 && r.h > 0 && r.x < 1080 && r.xMax() > 0 && r.y < 1920 && r.yMax() > 0;
}

engine::Object* Player::closeButton(engine::Object& page) const {
    engine::Object* found = nullptr;
    page.visit([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        if (o.name() == "CloseButton") found = &o;
        return !found;
    });
    return found;
}

// Falls back to the first active cover of the book when none is on top, so a later tap fails
// naming what covers it.
CoverBookHandler* Player::cover(const std::string& bookId) const {
    CoverBookHandler* any = nullptr;
    CoverBookHandler* front = nullptr;
    run->engine().visitAll([&](engine::Object& o) {
        if (front || !o.activeInHierarchy()) return false;
        if (auto* c = o.getComponent<CoverBookHandler>(); c && c->bookID == bookId) {
            if (!any) any = c;
            if (run->onTop(o)) front = c;
        }
        return !front;
    });
    return front ? front : any;
}

ButtonTemplateHandler* Player::previewButton(const std::string& caption) const {
    PreviewBookHandler* preview = shown<PreviewBookHandler>();
    engine::Object* parent = preview ? preview->buttonsParent.get() : nullptr;
    if (!parent) return nullptr;
    for (ButtonTemplateHandler* b : parent->getComponentsInChildren<ButtonTemplateHandler>(false))
        if (engine::TextElement* text = b->actionNameText.get(); text && text->text() == caption) return b;
    return nullptr;
}

void Player::tap(engine::Object* target) {
    // Must come before the dereference below; On also rejects null.
    ASSERT_TRUE(On(target)) << "not on screen: " << PathOf(target);
    auto c = engine::RectTransform(*target).worldCorners();
    ASSERT_TRUE(run->tapOn(*target)) << "a tap on " << PathOf(target) << " would reach "
                                     << PathOf(run->topAt((c[0] + c[2]) * 0.5f));
}

void Player::closeMessage(const std::string& screen) {
    ASSERT_TRUE(run->runUntil([&] { return shown<InfoPopUpHandler>() != nullptr; }, 5)) << screen;
    run->run(1);
    if (!screen.empty()) shoot(screen);
    // Held as a Ref because the tap may destroy the pop-up while the wait below still asks about
    // it; gone and hidden both count as closed.
    engine::Ref<InfoPopUpHandler> info(shown<InfoPopUpHandler>());
    ASSERT_FALSE(info->buttons().empty());
    tap(&info->buttons().front()->object());
    EXPECT_TRUE(run->runUntil([&] { return !info || !info->object().activeInHierarchy(); }, 3)) << screen;
}

void Player::readUntil(const std::function<bool()>& done, int maxSteps) {
    int choices = 0;
    for (int step = 0; step < maxSteps; ++step) {
        run->run(1.5);
        // A failed assertion inside tap returns only from tap, so without this check the loop
        // would keep tapping after a fatal failure.
        if (done() || ::testing::Test::HasFatalFailure()) return;
        UIBookInfo* s = UIBookInfo::Instance;
        ASSERT_NE(s, nullptr) << "the reading screen";
        // The order matters when several are active: an open window is answered before a choice,
        // and a choice before the continue area. If none is active, the step only lets time pass.
        if (On(s->ChooseYourLookTF.get())) {
            shootOnce("book_look_chooser");
            tap(s->ChooseYourLookTF->findChild("AcceptButton"));
        } else if (On(s->TypeYourNameTF.get())) {
            shootOnce("book_name_window");
            tap(s->TypeYourNameTF->findChild("AcceptButton"));
        } else if (On(s->WardrobeTF.get())) {
            shootOnce("book_wardrobe");
            tap(s->WardrobeTF->findChild("AcceptButton"));
            // Gives the accept tap time to close the wardrobe; if it is still open, another outfit
            // is selected and the next step accepts again.
            run->run(0.7);
            // A priced outfit the player cannot pay for: the other one.
            if (On(s->WardrobeTF.get())) tap(s->WardrobeTF->findPath("SelectionPanel/Left"));
        } else if (s->ChoiceUIStruct && !s->ChoiceUIStruct->Entries.empty()) {
            run->run(1);
            std::vector<engine::Object*> free, priced;
            for (auto& e : s->ChoiceUIStruct->Entries) {
                engine::Object* root = e.RootGO.get();
                // On treats null as not shown, so an entry without a LockIcon counts as open.
                if (!root || On(root->findChild("LockIcon"))) continue;
                auto* price = root->findPath("Background/ResCountText")->getComponent<engine::TextElement>();
                (price && !price->text().empty() ? priced : free).push_back(root->findChild("Background"));
            }
            shootOnce(priced.empty() ? "book_choice" : "book_choice_priced");
            // Free options first, each in turn: a choice that comes round again gets the next.
            free.insert(free.end(), priced.begin(), priced.end());
            ASSERT_FALSE(free.empty()) << "an open option";
            // The counter runs on across different choices within one call. With two free options
            // and one priced, counts 0 to 3 tap free, free, priced, free; a new choice met at
            // count 1 starts with its second option.
            tap(free[static_cast<size_t>(choices++) % free.size()]);
        } else if (On(s->ContinueHandlerWrapper.get())) {
            shootOnce("book_line");
            tap(s->ContinueHandlerWrapper.get());
        }
    }
    FAIL() << "the reading did not get there";
}

void Player::shoot(const std::string& screen) {
    const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/" + tag_ + "_" + screen + ".png";
    EXPECT_TRUE(run->screenshot(out)) << out;
    // With no unwanted texts set, the walk over the whole tree is skipped.
    if (unwantedTexts.empty()) return;
    run->engine().visitAll([&](engine::Object& o) {
        if (!o.activeInHierarchy()) return false;
        if (auto* text = o.getComponent<engine::TextElement>();
            text && unwantedTexts.count(text->text()) && Drawn(*text))
            unwantedSeen.push_back(screen + ": " + text->text());
        return true;
    });
}

void Player::shootOnce(const std::string& screen) {
    // The set lives as long as the player, so a second readUntil does not repeat shots. Direct
    // calls to shoot are not recorded here.
    if (shot_.insert(screen).second) shoot(screen);
}

} // namespace e2e
