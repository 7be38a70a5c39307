#pragma once
// The chat mode's block on the home screen: a library button, a my-stories button and a
// label that says whether the player writes stories or can become an author.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"

class BlockSetup : public engine::Component {
  public:
    engine::Ref<engine::Button> libraryButton;
    engine::Ref<engine::Button> myStoriesButton;
    engine::Ref<engine::TextElement> myStoriesText;

    void UpdateText();

    void start() override;

    template <class V> void fields(V& v) {
        v("libraryButton", libraryButton);
        v("myStoriesButton", myStoriesButton);
        v("myStoriesText", myStoriesText);
    }
};

ENGINE_REGISTER_COMPONENT(BlockSetup, engine::Component, "BlockSetup");
