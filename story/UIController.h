#pragma once
// The reading screen holder of the reading session: it builds the screen object of each book
// (`IBookScreen`) with the factory the app installs, hands the session the screen while it
// lives, and keeps the consequences block's timer. The session calls the screen itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "story/StorySeams.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BookController;

// A screen a factory built: an object of its own, or a component of the scene, which the
// object tree owns and which is seen only while it lives.
class BookScreenPtr {
  public:
    BookScreenPtr() = default;
    template <std::derived_from<IBookScreen> T> BookScreenPtr(std::unique_ptr<T> owned) : owned_(std::move(owned)) {}
    template <class T>
    requires std::derived_from<T, IBookScreen> && std::derived_from<T, engine::Component>
    BookScreenPtr(T* component) : component_(component), componentScreen_(component) {}

    IBookScreen* get() const { return owned_ ? owned_.get() : (component_ ? componentScreen_ : nullptr); }
    // Stops the screen's routines, then lets it go (a scene component with its object).
    void reset();

  private:
    std::unique_ptr<IBookScreen> owned_;
    engine::Ref<engine::Component> component_;
    IBookScreen* componentScreen_ = nullptr;
};

class UIController {
  public:
    using ScreenFactory = std::function<BookScreenPtr(const std::string& bookId)>;

    BookController* DC = nullptr;
    float ConsequencesTimer = 0;

    // Makes the screen object for a book; installed by the app (or a test).
    ScreenFactory screenFactory;

    void Init(BookController* dc) { DC = dc; }
    // The open book's screen; none before the first book or once it is gone.
    IBookScreen* Screen() const { return screen_.get(); }

    // Destroys the previous screen (its routines first) and builds one for the book.
    void BuildUI(const std::string& bookId);

    // An empty list leaves the counters as they are.
    void SetCurrenciesValue(const std::vector<std::string>& currencyList);
    // The block hides itself 5 s after it was shown (see Update).
    void ShowConsequencesBlock();
    // Per frame: the consequences block's timer.
    void Update(float deltaTime);

  private:
    BookScreenPtr screen_;
};
