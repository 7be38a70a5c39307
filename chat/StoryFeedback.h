#pragma once
// The moderators' remarks on a story and one of its chapters, each remark paired with the
// text of the line it is about (FeedbackView rows), in the order the two files arrive.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"

#include <string>

class FeedbackView : public engine::Component {
  public:
    engine::Ref<engine::TextElement> replicaText;
    engine::Ref<engine::TextElement> commentText;

    void Init(const std::string& replica, const std::string& comment);

    template <class V> void fields(V& v) {
        v("replicaText", replicaText);
        v("commentText", commentText);
    }
};

class StoryFeedback : public engine::Component {
  public:
    engine::Ref<engine::Object> feedbackTemplate;      // a remark on a line
    engine::Ref<engine::Object> storyFeedbackTemplate; // the remark on the story itself
    engine::Ref<engine::Object> container;

    void Init(int chapterNumber);
    void Close();

    template <class V> void fields(V& v) {
        v("feedbackTemplate", feedbackTemplate);
        v("storyFeedbackTemplate", storyFeedbackTemplate);
        v("container", container);
    }
    template <class M> static void methods(M& m) { m("Close", &StoryFeedback::Close); }

  private:
    void AddRow(const engine::Ref<engine::Object>& from, const std::string& replica,
                const std::string& comment);
};

ENGINE_REGISTER_COMPONENT(FeedbackView, engine::Component, "FeedbackView");
ENGINE_REGISTER_COMPONENT(StoryFeedback, engine::Component, "StoryFeedback");
