/*
 * Declares the row and splits its state in two: widgets and colours are listed in fields, while
 * the page, chapter, number and status are filled in by Init. Actions depend on that second group,
 * so Init has to come before them. The status can later change without a new Init, through
 * SetupWithStatus.
 */
#pragma once
// One chapter's row on the author's page of a story: number, heroes, lines, writing date and
// status, with a menu whose actions follow the status (edit, send to moderation, pull back,
// delete, read, the moderators' remarks). A released chapter's menu never opens.
#include "chat/StoryModel.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

// A declaration is enough here, as this header only holds a Ref and takes a reference; the source
// file includes the full type.
class StoryInfo;

class ChapterView : public engine::Component {
  public:
    engine::Ref<engine::TextElement> chapterNameText;
    engine::Ref<engine::TextElement> charachtersText;
    engine::Ref<engine::TextElement> replicaText;
    engine::Ref<engine::TextElement> dateText;
    engine::Ref<engine::TextElement> statusText;
    engine::Ref<engine::Image> statusImage;
    engine::Color writingColor{0.749f, 0.702f, 0.839f, 1};
    engine::Color inModeratinColor{0.949f, 0.722f, 0.294f, 1};
    engine::Color releasedColor{0.373f, 0.682f, 0.420f, 1};
    engine::Color reworkColor{0.910f, 0.345f, 0.498f, 1};
    engine::Ref<engine::Object> menu;
    engine::Ref<engine::Object> editButton;
    engine::Ref<engine::Object> pushBackButton;
    engine::Ref<engine::Object> releaseButton;
    engine::Ref<engine::Object> deleteButton;
    engine::Ref<engine::Object> feedbackButton;
    engine::Ref<engine::Object> readButton;
    // The page that owns the story id; feedback and reading are passed on to it.
    engine::Ref<StoryInfo> storyInfo;
    // A copy made by Init; OnRead hands this copy to the page.
    StoryModel::ChapterData chapter;
    // Counted from 1; Release treats anything below 2 as the first chapter.
    int chapterNumber = 0;
    // Compared by text with the StoryModel::Status values. OnOpenMenu reads it, so change it
    // through SetupWithStatus to keep the buttons in agreement.
    std::string status;

    // haveMainChar false lowers the displayed hero count by one; the stored chapter is not
    // changed.
    void Init(StoryInfo& info, int number, const StoryModel::ChapterData& chapterData,
              const std::string& rowStatus, bool haveMainChar);
    void SetupWithStatus(const std::string& newStatus);

    void OnOpenMenu();
    void OnCloseMenu();
    void OnEdit();
    void Release();
    // Skips the test of the previous chapter; Release makes that test and then calls this.
    void SendChapter(int storyId);
    void PushBack();
    void OnDeleteChapter();
    // Runs after the confirmation and destroys this row, so callers must not use the row
    // afterwards.
    void DeleteChapter();
    void CloseDialog();
    void OpenFeedback();
    void OnRead();

    template <class V> void fields(V& v) {
        v("chapterNameText", chapterNameText);
        v("charachtersText", charachtersText);
        v("replicaText", replicaText);
        v("dateText", dateText);
        v("statusText", statusText);
        v("statusImage", statusImage);
        v("writingColor", writingColor);
        v("inModeratinColor", inModeratinColor);
        v("releasedColor", releasedColor);
        v("reworkColor", reworkColor);
        v("menu", menu);
        v("editButton", editButton);
        v("pushBackButton", pushBackButton);
        v("releaseButton", releaseButton);
        v("deleteButton", deleteButton);
        v("feedbackButton", feedbackButton);
        v("readButton", readButton);
    }
    // SendChapter, DeleteChapter and CloseDialog are left out: they are steps that Release and the
    // delete dialog lead to.
    template <class M> static void methods(M& m) {
        m("OnOpenMenu", &ChapterView::OnOpenMenu);
        m("OnCloseMenu", &ChapterView::OnCloseMenu);
        m("OnEdit", &ChapterView::OnEdit);
        m("Release", &ChapterView::Release);
        m("PushBack", &ChapterView::PushBack);
        m("OnDeleteChapter", &ChapterView::OnDeleteChapter);
        m("OpenFeedback", &ChapterView::OpenFeedback);
        m("OnRead", &ChapterView::OnRead);
    }

  private:
    int StoryId() const;
    // Loads the row's chapter, then runs `action` a frame after with the spinner up.
    void AfterChapterLoads(std::function<void()> action);
};

ENGINE_REGISTER_COMPONENT(ChapterView, engine::Component, "ChapterView");
