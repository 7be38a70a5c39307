#pragma once
// The first-use tour of the chapter editor: a second editor of its own on a sample story of
// the content server, under a strip of explanation pages. Each Next plays one scripted step
// on that editor (heroes and lines appear, the edit menu and the hero window open and close)
// and turns the page; the last marks the tour passed, saves, and opens the chapter the
// author asked for in the mode's editor.
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

class ConstuctorController;

class Tutorial : public engine::Component {
  public:
    engine::Ref<ConstuctorController> constuctor; // the tour's own editor, once made
    std::string constuctorPref = "ChatConstuctor";
    engine::Ref<engine::Object> constuctorParent; // where the tour's editor is made
    engine::Ref<engine::Object> pagesParent;      // the explanation pages, in order
    int counter = 0;
    int tutorialStoryId = 100;
    int originalStoryId = 0;
    int originalChapterNumber = 0;

    void Init(int storyId, int chapterNumber);
    void NextPage();
    void OnNext();

    std::vector<engine::Object*> pages() const;

    template <class V> void fields(V& v) {
        v("constuctorPref", constuctorPref);
        v("constuctorParent", constuctorParent);
        v("pagesParent", pagesParent);
        v("tutorialStoryId", tutorialStoryId);
    }
    template <class M> static void methods(M& m) { m("NextPage", &Tutorial::NextPage); }

  private:
    void AddLine(int id, int author, const std::string& type, const std::string& text,
                 const std::string& image, int position);
    void ShowHeroWindow();
    void End();
    void ShowPage(size_t index);
};

ENGINE_REGISTER_COMPONENT(Tutorial, engine::Component, "Tutorial");
