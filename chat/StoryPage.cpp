/*
 * Shows a story to its reader and keeps that reader's record of it: chapter, bookmark,
 * confirmation of a restricted rating. Init shows what it was given and starts several independent
 * requests, whose replies fill in the rest and unlock the buttons. Read, or XRead after the
 * confirmation block, leads to OpenStoryChat, which prepares the record, loads header and chapter,
 * and replaces the page with the reader. Bookmark changes are saved at once, but the library is
 * brought in line in Close. The report form and a small share menu are handled here too.
 */
#include "chat/StoryPage.h"

#include "chat/AuthorPage.h"
#include "chat/ChatFailure.h"
#include "chat/Comments.h"
#include "chat/DownMenu.h"
#include "chat/ImageFromGallery.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "chat/SocketConnector.h"
#include "chat/StoryChat.h"
#include "chat/StoryContainer.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutScheduler.h"
#include "foundation/CoroutineTemplate.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

namespace {

// The screens are activated explicitly here, before the caller looks up their component and sets
// them up.
engine::Object& create(const std::string& name, engine::Object* parent) {
    engine::Object& o = PrefabFactory::CreatePrefab(name, parent);
    o.setActive(true);
    return o;
}

// Null when there is no module or it has no library; callers test for that.
MyLibrary* library() {
    ModuleC* module = ModuleC::Instance.get();
    return module ? module->Library.get() : nullptr;
}

} // namespace

// Counts up to 1000 are shown in full, larger ones in whole thousands rounded down: 1000 gives
// "1000", 1001 gives "1k+" and 2999 gives "2k+".
std::string StoryPage::CountText(size_t count) {
    if (count <= 1000) return std::to_string(count);
    return std::to_string(count / 1000) + "k+";
}

void StoryPage::awake() {
    // Guards against adding the listeners twice, which would make one press of the bookmark toggle
    // it and toggle it back.
    if (wired_) return;
    wired_ = true;
    engine::Ref<StoryPage> self(this);
    // Connects a button to a member function; a button that is not set is skipped.
    auto bind = [this, self](engine::Button* button, void (StoryPage::*method)()) {
        if (button)
            button->onClick().add(*this, [self, method] {
                if (self) (self.get()->*method)();
            });
    };
    bind(readButton.get(), &StoryPage::Read);
    bind(xRaitReadButton.get(), &StoryPage::XRead);
    bind(bookmarkToggle.get(), &StoryPage::ToggleReading);
    if (xRaitBackButton) {
        // The handler needs just the block, so it holds a Ref to that and not to the page.
        engine::Ref<engine::Object> block = xRaitBlock;
        xRaitBackButton->onClick().add(*this, [block] {
            if (block) block->setActive(false);
        });
    }
}

ChatStories::Data* StoryPage::data() const {
    ModuleC* module = ModuleC::Instance.get();
    return module ? module->Data : nullptr;
}

// Looked up afresh at each use. Null means that this story has no reading record yet.
ChatStories::ReadingStory* StoryPage::record() const {
    return ModuleC::ReadingRecord(_storyId);
}

// Needs data() to be non-null, which its callers check beforehand. It does not save; the callers
// do that once they have the record.
ChatStories::ReadingStory& StoryPage::CreateRecord() {
    ChatStories::Data* d = data();
    d->readingStories.emplace_back(_storyId);
    return d->readingStories.back();
}

// The requests below do not wait for one another, so their replies may come in any order. Each one
// touches its own part of the page.
void StoryPage::Init(const StoryModel::Data& storyData) {
    _storyData = storyData;
    _storyId = storyData.id;
    _authorId = storyData.authorId;
    const ChatStories::ReadingStory* rs = record();
    // Remembered so that Close can tell whether the bookmark really changed. No record counts as
    // not bookmarked.
    _bookmarkStartState = rs ? rs->showInReading : false;
    StoryContainer* stories = StoryContainer::Main;
    engine::Ref<StoryPage> self(this);
    if (posterImage) {
        // Starts black and fades to white, the untinted picture, in 0.2 seconds once the sprite
        // has arrived. If none arrives, it stays black.
        posterImage->setColor({0, 0, 0, 1});
        if (stories)
            stories->LoadPoster(_storyId, [self](StoryContainer::SpritePtr sprite) {
                if (!self || !self->posterImage || !sprite) return;
                self->posterImage->setSprite(sprite);
                CoroutineTemplate::ChangeColor(*self, 0.2f, *self->posterImage, engine::Color{1, 1, 1, 1});
            });
    }
    if (titleName) titleName->setText(storyData.name);
    if (authorName) authorName->setText(storyData.authorName);
    if (stories && authorImage) {
        engine::Ref<engine::Image> avatar = authorImage;
        stories->LoadUserImage(_authorId, [avatar](StoryContainer::SpritePtr sprite) {
            if (avatar && sprite) avatar->setSprite(sprite);
        });
    }
    // Locked until the chapter table is here, because the caption and the chapter to open depend
    // on it.
    if (readButton) readButton->setInteractable(false);
    if (readButtonText) readButtonText->setText("");
    if (chaptersCG) chaptersCG->Alpha(0);
    SocketConnector* api = SocketConnector::Instance;
    if (api)
        api->GetChaptersTableData(_storyId, true, [self](const SocketConnector::ChapterRows& rows) {
            if (!self) return;
            StoryPage& page = *self;
            // Stored before SetupChapterText, which shows the number of these rows.
            page._chapters = rows;
            page.SetupChapterText();
            if (page.readButton) page.readButton->setInteractable(true);
            ChatStories::ReadingStory* rs = page.record();
            if (rs) {
                if (page.bookmarkToggle) page.bookmarkToggle->IsOn(rs->showInReading);
                // The story is finished when the last chapter read to its end equals the number of
                // rows. With 5 rows and lastEndedChapter 5 the button offers to read again; once a
                // sixth row appears, 6 differs from 5 and it offers to continue.
                page._ended = static_cast<int>(rows.size()) == rs->lastEndedChapter;
                // Written either way, so a record marked as ended is reopened when new chapters
                // have come out.
                rs->ended = page._ended;
                SLS::Save();
                if (page.readButtonText)
                    page.readButtonText->setText(
                        Localiz::G(page._ended ? "story_read_again" : "chat_continue"));
            } else {
                if (page.bookmarkToggle) page.bookmarkToggle->IsOn(false);
                if (page.readButtonText) page.readButtonText->setText(Localiz::G("story_read"));
            }
        });
    if (descriptionText) descriptionText->setText(storyData.description);
    if (api)
        api->GetGenres([self](const std::vector<StoryModel::Genre>& genres) {
            if (!self) return;
            StoryPage& page = *self;
            // Hidden while the genre text changes, so the block is not seen before its layout is
            // right.
            if (page.infoCanvasGroup) page.infoCanvasGroup->Alpha(0);
            // Stays empty when no genre has the story's id, which leaves the label blank.
            std::string name;
            for (const auto& g : genres)
                if (g.id == page._storyData.genreId) {
                    name = Localiz::G(g.name);
                    break;
                }
            if (page.genreText) page.genreText->setText(name);
            // Waits a frame after the text change, then rebuilds the layout and shows the block.
            CoroutineTemplate::DoAfterNextFrameCoroutine(page, [self] {
                if (!self || !self->infoCanvasGroup) return;
                engine::rebuildLayoutNow(self->infoCanvasGroup->object());
                self->infoCanvasGroup->Show();
            });
        });
    if (statusText) statusText->setText(storyData.status);
    // Locked until the catalogue row arrives, because Close needs that row to add a newly
    // bookmarked story to the library.
    if (bookmarkToggle) bookmarkToggle->setInteractable(false);
    if (api)
        api->GetTableData(_storyId, [self](const StoryModel::TableData& row) {
            if (!self) return;
            StoryPage& page = *self;
            page._tableData = row;
            // Kept as a number, since SetLike counts on from it and the label may already be
            // shortened to "1k+".
            page._likesCount = static_cast<int>(row.likes.size());
            if (page.bookmarkToggle) page.bookmarkToggle->setInteractable(true);
            if (page.likesCountText) page.likesCountText->setText(CountText(row.likes.size()));
            if (page.viewersText) page.viewersText->setText(CountText(row.viewers.size()));
            // The row lists the ids of the users who liked the story, so finding the current
            // user's id there means it is already liked.
            page._liked = std::find(row.likes.begin(), row.likes.end(), ModuleC::UserId()) != row.likes.end();
            if (page.likeImage)
                page.likeImage->setColor(page._liked ? page.likeColor : engine::Color{1, 1, 1, 1});
            if (page.xRatingMark) page.xRatingMark->setActive(row.x_rating);
        });
    ChatStories::Data* d = data();
    // Comments count as off when the module's data or its initial settings are missing.
    const bool commentsOn = d && d->initData && d->initData->commentsEnabled;
    if (commentsGO) commentsGO->setActive(commentsOn);
    if (commentsOn) {
        // Opens up when the comments reply arrives, together with their count.
        if (commentsButton) commentsButton->setInteractable(false);
        if (api)
            api->GetComments(_storyId, [self](const SocketConnector::Comments& comments) {
                if (!self) return;
                if (self->commentsCountText) self->commentsCountText->setText(CountText(comments.size()));
                if (self->commentsButton) self->commentsButton->setInteractable(true);
            });
    }
}

// Takes the chapter from the record, or 1 without one, and shows it with the total: chapter 3 of
// 12 passes 3 and 12 to the text. It runs again when the chapter list calls back, so a changed
// record is picked up.
void StoryPage::SetupChapterText() {
    const ChatStories::ReadingStory* rs = record();
    _selectedChapter = rs ? rs->currentChapter : 1;
    if (chapterText)
        chapterText->setText(
            Localiz::G("chat_story_chapters", {_selectedChapter, static_cast<int>(_chapters.size())}));
    if (chaptersCG) chaptersCG->Show();
}

// Does nothing until the catalogue row is here, because the rating must be known first.
void StoryPage::Read() {
    if (!_tableData || !data()) return;
    const ChatStories::ReadingStory* rs = record();
    // The confirmation is stored in the story's record, so it is asked once per story and not at
    // each reading.
    if (_tableData->x_rating && (!rs || !rs->xRatingConfirm)) {
        if (xRaitBlock) xRaitBlock->setActive(true);
        return;
    }
    OpenStoryChat();
}

// Runs from the confirmation block. The confirmation needs a record to live in, so one is made
// first if there is none.
void StoryPage::XRead() {
    if (!data()) return;
    ChatStories::ReadingStory* rs = record();
    if (!rs) {
        rs = &CreateRecord();
        SLS::Save();
        // Done here because OpenStoryChat adds a story to the library just when it creates the
        // record itself, and it will now find this one.
        if (MyLibrary* lib = library(); lib && _tableData) lib->AddReadableStory(*_tableData, true);
    }
    rs->xRatingConfirm = true;
    SLS::Save();
    if (xRaitBlock) xRaitBlock->setActive(false);
    OpenStoryChat();
}

// Prepares the record in one of three ways: a finished story restarts at chapter 1, a story
// without a record gets one, and a story in progress is left as it is.
void StoryPage::OpenStoryChat() {
    ChatStories::Data* d = data();
    if (!d) return;
    if (_ended) {
        // The bookmark is cleared with the chapter, as a position from the earlier reading would
        // not fit chapter 1.
        if (ChatStories::ReadingStory* rs = record()) {
            rs->ended = false;
            rs->currentChapter = 1;
            rs->bookmark = 0;
        }
        SLS::Save();
        _selectedChapter = 1;
    } else if (!record()) {
        // First reading: the new record is saved and the story joins the library list, provided
        // its catalogue row has arrived.
        CreateRecord();
        SLS::Save();
        if (MyLibrary* lib = library(); lib && _tableData) lib->AddReadableStory(*_tableData, true);
    }
    // Sent for each opening, before the chapter is loaded.
    if (SocketConnector* api = SocketConnector::Instance) api->StoryAddView(_storyId);
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Ref<StoryPage> self(this);
    auto failed = [] { ChatStories::ShowFailure(); };
    // The header comes first, as LoadChapter is given a chapter number and no story id.
    stories->LoadData(
        _storyId,
        [self, failed](const StoryModel::Data&) {
            StoryContainer* stories = StoryContainer::Main;
            // Either may have gone during the load; the failure path is then taken instead of
            // opening a reader.
            if (!self || !stories) return failed();
            stories->LoadChapter(
                self->_selectedChapter,
                [self](const StoryModel::ChapterData& chapter) {
                    if (!self) return;
                    engine::Object& reader =
                        PrefabFactory::CreatePrefab(self->readerTemplate, self->object().parent());
                    reader.setActive(true);
                    StoryChat* chat = reader.getComponent<StoryChat>();
                    if (!chat) return;
                    // The page stays in place until the reader calls back, and just then is the
                    // loading view hidden and the page destroyed.
                    chat->Init(
                        self->_storyId, self->_selectedChapter, chapter,
                        [self] {
                            if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
                            if (self) engine::destroy(self->object());
                        },
                        false);
                },
                failed);
        },
        failed);
}

// With no record yet, creating one is the whole toggle, and the new record's initial showInReading
// applies. The library is not touched until Close.
void StoryPage::ToggleReading() {
    if (!data()) return;
    if (ChatStories::ReadingStory* rs = record())
        rs->showInReading = !rs->showInReading;
    else
        CreateRecord();
    SLS::Save();
}

void StoryPage::Close() {
    // Compares with the state at Init, so switching an existing bookmark off and on again causes
    // no library change.
    if (const ChatStories::ReadingStory* rs = record(); rs && rs->showInReading != _bookmarkStartState) {
        if (MyLibrary* lib = library()) {
            if (rs->showInReading) {
                // Adding needs the catalogue row. The poster on display is handed over with it.
                if (_tableData)
                    lib->AddReadableStory(*_tableData, posterImage ? posterImage->sprite() : nullptr, true);
            } else if (lib->readableBlock) {
                // Removing needs nothing but the id.
                lib->readableBlock->HideStory(_storyId);
            }
        }
    }
    engine::destroy(object());
}

// Changes the heart and the count at once without waiting for the server, which is sent a toggle
// and not a value. From 10 likes, a first press shows 11 and a second 10 again.
void StoryPage::SetLike() {
    _liked = !_liked;
    if (likeImage) likeImage->setColor(_liked ? likeColor : engine::Color{1, 1, 1, 1});
    _likesCount += _liked ? 1 : -1;
    // Held at zero or above before the conversion, as a negative count would turn into a huge
    // unsigned number.
    if (likesCountText) likesCountText->setText(CountText(static_cast<size_t>(std::max(0, _likesCount))));
    if (SocketConnector* api = SocketConnector::Instance) api->ToggleStoryLike(_storyId);
}

// Stays closed until the chapter rows have arrived. The callback refreshes the chapter line and
// the chapter that Read will open.
void StoryPage::OpenChapterList() {
    if (_chapters.empty() || !chapterList) return;
    chapterList->object().setActive(true);
    engine::Ref<StoryPage> self(this);
    chapterList->Init(_chapters, _storyId, [self] {
        if (self) self->SetupChapterText();
    });
}

void StoryPage::OpenAuthorPage() {
    // Created before this page is destroyed, because its parent is taken from this page's object.
    engine::Object& page = create(authorPageTemplate, object().parent());
    if (AuthorPage* author = page.getComponent<AuthorPage>()) author->Init(_authorId);
    engine::destroy(object());
}

// The comments lie over this page, which remains, so closing them returns to it.
void StoryPage::OpenComments() {
    engine::Object& screen = create(commentsTemplate, object().parent());
    if (CommentController* comments = screen.getComponent<CommentController>()) comments->Init(_storyId);
}

void StoryPage::OpenMenu() {
    DownMenu* menu = DownMenu::Instance();
    if (!menu) return;
    // The menu entry can be pressed after the page has closed, so it goes through a Ref.
    engine::Ref<StoryPage> self(this);
    menu->object().setActive(true);
    menu->Init({DownMenu::ButtonData{"chat_report",
                                     [self] {
                                         if (self) self->Report();
                                     },
                                     true}});
    menu->Open();
}

// The form is a child of this page, unlike the other screens, which are placed beside it. It has
// to be given the story id here, as SendReport reads it.
void StoryPage::Report() {
    engine::Object& form = create(reportTemplate, &object());
    if (ReportView* report = form.getComponent<ReportView>()) report->storyId = _storyId;
}

// Lets the user attach a picture. No size is requested, unlike for a story's poster, and a null
// picture keeps the earlier one.
void ReportView::OpenScreenshot() {
    ImageFromGallery* gallery = ImageFromGallery::Instance();
    if (!gallery) return;
    engine::Ref<ReportView> self(this);
    gallery->GetImage([self](ImageFromGallery::SpritePtr picture) {
        if (!self || !self->screenshot || !picture) return;
        // The whole picture, pivot at its lower left, framed by the slot.
        self->screenshot->setSprite(picture);
        // White shows the picture untinted.
        self->screenshot->setColor({1, 1, 1, 1});
        self->screenshot->object().setActive(true);
    });
}

// Text or a picture alone is enough; with neither, the form stays open and nothing is sent.
void ReportView::SendReport() {
    const std::string text = inputField ? inputField->text() : std::string();
    // The picture is read back from the slot, which is where OpenScreenshot left it.
    const auto shot = screenshot ? screenshot->sprite() : nullptr;
    if (text.empty() && !shot) return;
    if (SocketConnector* api = SocketConnector::Instance)
        api->SendStoryReport(storyId, text, std::const_pointer_cast<engine::Sprite>(shot));
    if (Tost* toast = Tost::Instance.get()) toast->Show(Localiz::G("chat_report_sended"));
    engine::destroy(object());
}

void ReportView::Close() {
    engine::destroy(object());
}

// Builds the entries once, and OpenMenu passes the same list each time. The entry holds a Ref
// because the menu may outlive this component.
void MoreMenu::awake() {
    engine::Ref<MoreMenu> self(this);
    menuData = {DownMenu::ButtonData{"Share",
                                     [self] {
                                         if (self) self->Share();
                                     },
                                     false}};
}

void MoreMenu::OpenMenu() {
    if (ChatStories::MenuController* controller = ChatStories::MenuController::Instance())
        controller->OpenMenu(menuData);
}

void MoreMenu::Share() {
    OwnDebug::Log("Share (not emplemented)", 0);
}

// Wraps one action in an event of its own, returned by value, so the caller owns it and can add
// further listeners.
engine::Event<> MoreMenu::MyEvent(std::function<void()> action) {
    engine::Event<> event;
    event.add(std::move(action));
    return event;
}
