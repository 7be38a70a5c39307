/*
 * Declares three components that share no state with one another: a story page, a report form that
 * remembers a story id, and a menu with its own list of buttons. Widgets and template names come
 * in through fields(), while the story comes in later through Init, so the page's private state
 * holds its defaults until then. The handlers listed in methods() can be bound by name. Saved
 * reading data is reached through pointers and is not copied into the page.
 */
#pragma once
// The reader's page of one chat story: poster, title, author, description, genre, status,
// likes, viewers and comments; read, continue or read again (with the age confirmation of
// an adult story), a chapter picker, the keep-in-reading toggle, the like button, the
// comments, the author's page and a report form.
#include "chat/ChapterList.h"
#include "chat/ChatSaveData.h"
#include "chat/MyCanvasGroup.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/PressFeedback.h"

#include <optional>
#include <string>
#include <vector>

class StoryPage : public engine::Component {
  public:
    // Any of these references can be empty, so test one before use, and test it again in a
    // callback that runs later, because the widget may be gone by then.
    engine::Ref<engine::Image> posterImage;
    engine::Ref<engine::TextElement> titleName;
    engine::Ref<engine::TextElement> descriptionText;
    engine::Ref<engine::TextElement> chapterText;
    engine::Ref<engine::Object> xRatingMark;
    engine::Ref<MyCanvasGroup> infoCanvasGroup;
    engine::Ref<engine::TextElement> genreText;
    engine::Ref<engine::TextElement> statusText;
    engine::Ref<engine::TextElement> viewersText;
    engine::Ref<engine::TextElement> likesCountText;
    engine::Ref<engine::Image> authorImage;
    engine::Ref<engine::TextElement> authorName;
    engine::Ref<engine::Button> readButton;
    engine::Ref<engine::TextElement> readButtonText;
    engine::Ref<ToggleButton> bookmarkToggle;
    engine::Ref<MyCanvasGroup> chaptersCG;
    engine::Ref<engine::Object> commentsGO;
    engine::Ref<engine::Button> commentsButton;
    engine::Ref<engine::TextElement> commentsCountText;
    std::string commentsTemplate = "ChatComments";
    engine::Ref<engine::Image> likeImage;
    // Channels run from 0 to 1, so this is roughly 237, 69, 107 out of 255, fully opaque.
    // StoryPoster holds an equal default of its own; change both to keep the two matching.
    engine::Color likeColor{0.93f, 0.27f, 0.42f, 1};
    engine::Ref<ChapterList> chapterList;
    // Template names are plain defaults that stand unless the fields() visitor writes over them.
    std::string readerTemplate = "ChatStoryChat";
    std::string authorPageTemplate = "ChatAuthorPage";
    std::string reportTemplate = "ChatReportView";
    engine::Ref<engine::Object> xRaitBlock;
    engine::Ref<engine::Button> xRaitBackButton;
    engine::Ref<engine::Button> xRaitReadButton;

    void Init(const StoryModel::Data& storyData);
    void Read();
    void XRead();
    void ToggleReading();
    void OpenChapterList();
    void SetLike();
    void OpenComments();
    void OpenAuthorPage();
    void OpenMenu();
    void Report();
    void Close();
    void SetupChapterText();

    // Up to 1000 the number, above it "{thousands}k+".
    static std::string CountText(size_t count);

    int selectedChapter() const { return _selectedChapter; }
    bool liked() const { return _liked; }
    int likesCount() const { return _likesCount; }
    bool ended() const { return _ended; }

    void awake() override;

    // The visitor receives a reference with each key, so it can read a member or overwrite it. The
    // key is a string of its own: renaming a member does not change it, but editing the key cuts
    // off anything that looks up the old one.
    template <class V> void fields(V& v) {
        v("posterImage", posterImage);
        v("titleName", titleName);
        v("descriptionText", descriptionText);
        v("chapterText", chapterText);
        v("xRatingMark", xRatingMark);
        v("infoCanvasGroup", infoCanvasGroup);
        v("genreText", genreText);
        v("statusText", statusText);
        v("viewersText", viewersText);
        v("likesCountText", likesCountText);
        v("authorImage", authorImage);
        v("authorName", authorName);
        v("readButton", readButton);
        v("readButtonText", readButtonText);
        v("bookmarkToggle", bookmarkToggle);
        v("chaptersCG", chaptersCG);
        v("commentsGO", commentsGO);
        v("commentsButton", commentsButton);
        v("commentsCountText", commentsCountText);
        v("commentsTemplate", commentsTemplate);
        v("likeImage", likeImage);
        v("likeColor", likeColor);
        v("chapterList", chapterList);
        v("readerTemplate", readerTemplate);
        v("authorPageTemplate", authorPageTemplate);
        v("reportTemplate", reportTemplate);
        v("xRaitBlock", xRaitBlock);
        v("xRaitBackButton", xRaitBackButton);
        v("xRaitReadButton", xRaitReadButton);
    }
    // Read, XRead, ToggleReading and Report are not in this table, so a lookup by name through it
    // does not find them.
    template <class M> static void methods(M& m) {
        m("OpenChapterList", &StoryPage::OpenChapterList);
        m("SetLike", &StoryPage::SetLike);
        m("OpenComments", &StoryPage::OpenComments);
        m("OpenAuthorPage", &StoryPage::OpenAuthorPage);
        m("OpenMenu", &StoryPage::OpenMenu);
        m("Close", &StoryPage::Close);
    }

  private:
    // Const covers the page only: the caller can still change the data through the returned
    // pointer. Both getters return pointers and so can report that nothing exists, whereas
    // CreateRecord returns a reference and must always yield a record.
    ChatStories::Data* data() const;
    ChatStories::ReadingStory* record() const;
    ChatStories::ReadingStory& CreateRecord();
    void OpenStoryChat();

    int _storyId = 0;
    int _authorId = 0;
    // Starts at 1, not 0, so selectedChapter() gives 1 even before Init has run.
    int _selectedChapter = 1;
    int _likesCount = 0;
    bool _liked = false;
    bool _ended = false;
    bool _bookmarkStartState = false;
    // Optional, so that a missing table row can be told apart from a row full of default values;
    // check it before reading.
    std::optional<StoryModel::TableData> _tableData;
    StoryModel::Data _storyData;
    std::vector<StoryModel::ChapterTableData> _chapters;
    bool wired_ = false;
};

// The report form of a story: a text and an optional screenshot.
class ReportView : public engine::Component {
  public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Image> screenshot;
    int storyId = 0;

    // Stores the id and nothing else. The id is not among the fields() entries, so it stays 0
    // until this is called; call it before the form is sent.
    void Init(int id) { storyId = id; }
    void OpenScreenshot();
    void SendReport();
    void Close();

    template <class V> void fields(V& v) {
        v("inputField", inputField);
        v("screenshot", screenshot);
    }
    template <class M> static void methods(M& m) {
        m("OpenScreenshot", &ReportView::OpenScreenshot);
        m("SendReport", &ReportView::SendReport);
        m("Close", &ReportView::Close);
    }
};

// A more-menu with a share entry, opened in the mode's bottom menu.
class MoreMenu : public engine::Component {
  public:
    // This class has no fields() of its own, so the list is filled by code at run time.
    std::vector<DownMenu::ButtonData> menuData;

    void OpenMenu();
    void Share();
    // Static, so the event is not tied to a menu instance; whatever the action captures has to
    // guard its own lifetime.
    static engine::Event<> MyEvent(std::function<void()> action);

    void awake() override;
    template <class M> static void methods(M& m) {
        m("OpenMenu", &MoreMenu::OpenMenu);
        m("Share", &MoreMenu::Share);
    }
};

// The quoted names are separate from the C++ class names, so renaming a class does not rename its
// registration.
ENGINE_REGISTER_COMPONENT(StoryPage, engine::Component, "StoryPage");
ENGINE_REGISTER_COMPONENT(ReportView, engine::Component, "ReportView");
ENGINE_REGISTER_COMPONENT(MoreMenu, engine::Component, "MoreMenu");
