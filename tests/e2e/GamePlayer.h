#pragma once
// A player on a game run: taps only where the player sees the thing (a tap on something
// covered is a test failure naming what is on top), reads an open book step by step, and
// writes the screens met as PNGs under the build's screenshots folder.
#include "GameHarness.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class ButtonTemplateHandler;
class CoverBookHandler;
class EndChapterHandler;

namespace e2e {

class Player {
  public:
    // `tag` names the PNGs: screenshots/<tag>_<screen>.png.
    Player(GameRun& run, std::string tag) : run(&run), tag_(std::move(tag)) {}

    GameRun* run;

    // The live component of that type on screen that comes last in the tree (the one in
    // front among pop-ups of a kind), or null.
    template <class T> T* shown() const {
        T* found = nullptr;
        run->engine().visitAll([&](engine::Object& o) {
            if (!o.activeInHierarchy()) return false;
            if (auto* c = o.getComponent<T>()) found = c;
            return true;
        });
        return found;
    }
    // A page of that type on screen and not on its way out (pages fade or slide out and
    // some stay made, hidden).
    template <class T> T* shownPage() const {
        T* page = shown<T>();
        return page && visibleOnScreen(page->object()) ? page : nullptr;
    }
    // Some live page of that type still covers part of the screen (left pages slide or
    // fade away first).
    template <class T> bool onScreen() const {
        bool any = false;
        run->engine().visitAll([&](engine::Object& o) {
            if (any || !o.activeInHierarchy()) return false;
            if (o.getComponent<T>() && coversScreen(o)) any = true;
            return !any;
        });
        return any;
    }
    EndChapterHandler* endPage() const;
    // The close button of a page or pop-up: its first live "CloseButton".
    engine::Object* closeButton(engine::Object& page) const;
    // A cover of that book on screen, one the player can tap when there is one.
    CoverBookHandler* cover(const std::string& bookId) const;
    // The open book preview's action button with that caption.
    ButtonTemplateHandler* previewButton(const std::string& caption) const;

    // A tap on what the player sees; a tap the object would not get fails the test.
    void tap(engine::Object* target);
    // Waits for a message pop-up, shoots it (unless `screen` is empty) and leaves it by its
    // first button.
    void closeMessage(const std::string& screen);
    // Taps through the open book until `done`: look chooser, name, lines, choices (the free
    // options in turn, then the priced ones), wardrobe; each kind of step is shot once.
    void readUntil(const std::function<bool()>& done, int maxSteps = 400);

    // Each shot also notes the texts on screen that are in `unwantedTexts` (another
    // language's table), as "<screen>: <text>", in `unwantedSeen`.
    void shoot(const std::string& screen);
    void shootOnce(const std::string& screen);
    std::set<std::string> unwantedTexts;
    std::vector<std::string> unwantedSeen;

  private:
    bool visibleOnScreen(engine::Object& page) const;
    bool coversScreen(engine::Object& page) const;
    std::string tag_;
    std::set<std::string> shot_;
};

} // namespace e2e
