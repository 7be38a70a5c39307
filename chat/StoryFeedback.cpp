/*
 * Fills the container with rows cloned from two templates. Init empties it, loads the chapter
 * through the main StoryContainer, then asks for two sets of feedback: number 0 for the story and
 * chapterNumber for the lines. The requests wait for the chapter because its lines supply the
 * quoted text.
 */
#include "chat/StoryFeedback.h"

#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Extensions.h"
#include "foundation/Localiz.h"

void FeedbackView::Init(const std::string& replica, const std::string& comment) {
    if (replicaText) replicaText->setText(replica);
    if (commentText) commentText->setText(comment);
}

void StoryFeedback::AddRow(const engine::Ref<engine::Object>& from, const std::string& replica,
                           const std::string& comment) {
    if (!from || !container) return;
    engine::Object& row = engine::instantiate(*from, container.get());
    row.setActive(true);
    if (FeedbackView* view = row.getComponent<FeedbackView>()) view->Init(replica, comment);
}

void StoryFeedback::Init(int chapterNumber) {
    if (container) Extensions::DestroyAllChild(*container);
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<StoryFeedback> self(this);
    // This also makes the chapter the container's current one. No failure callback is passed, so a
    // failed load leaves the list empty.
    stories->LoadChapter(chapterNumber, [self, chapterNumber](const StoryModel::ChapterData& chapter) {
        StoryContainer* stories = StoryContainer::Main;
        // The window or the main container may have gone while the chapter loaded.
        if (!self || !stories) return;
        stories->LoadModerationFeedback(0, [self](const StoryModel::ModerationFeedback& feedback) {
            // Only the first remark on the story is shown.
            if (self && !feedback.comments.empty())
                self->AddRow(self->storyFeedbackTemplate, Localiz::G("chat_main_info"),
                             feedback.comments.front().comment);
        });
        // `chapter` is captured by copy, since the container can replace its record before this
        // reply.
        stories->LoadModerationFeedback(chapterNumber,
                                        [self, chapter](const StoryModel::ModerationFeedback& feedback) {
                                            if (!self) return;
                                            for (const auto& remark : feedback.comments) {
                                                std::string line;
                                                // A remark with id 7 quotes the first replica with
                                                // id 7; with no match the row still appears, with an
                                                // empty quote.
                                                for (const auto& replica : chapter.replicas)
                                                    if (replica.id == remark.id) {
                                                        line = replica.text;
                                                        break;
                                                    }
                                                self->AddRow(self->feedbackTemplate, line, remark.comment);
                                            }
                                        });
    });
}

void StoryFeedback::Close() {
    object().setActive(false);
}
