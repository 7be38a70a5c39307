#pragma once
// Takes a hero's chip out of the mode's chapter editor and shows the chapter anew, its
// lines re-bound once shown. Nothing in the mode calls it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class StoryEditor : public engine::Component {
  public:
    int storyId = 0;
    int chapterNumber = 0;

    void DeleteHero(int heroId);

    template <class V> void fields(V& v) {
        v("storyId", storyId);
        v("chapterNumber", chapterNumber);
    }
};

ENGINE_REGISTER_COMPONENT(StoryEditor, engine::Component, "StoryEditor");
