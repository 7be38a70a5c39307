/*
 * Loads one story's header, chapter table and poster, shows them, and carries out the page's
 * actions. Init starts a chain in which the header reply asks for the chapter table and ShowRows
 * then loads a chapter for each row it places, while the poster arrives on its own. Replies can
 * come after the page is gone, so the callbacks hold a Ref and test it before touching the page.
 * ShowRows also sets the status that OpenMenu uses to choose its entries. StoryInfoEditing sends
 * its changes back through UpdatePoster and UpdateInfo.
 */
#include "chat/StoryInfo.h"

#include "chat/ChapterView.h"
#include "chat/ChatFailure.h"
#include "chat/DialogMenu.h"
#include "chat/DownMenu.h"
#include "chat/GenreSelection.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryChat.h"
#include "chat/StoryContainer.h"
#include "chat/StoryFeedback.h"
#include "chat/StoryInfoEditing.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

#include <memory>

namespace {

// Does nothing when there is no loading view, so callers need not check for one.
void Spinner(bool on) {
    if (LoadingView* loading = LoadingView::Instance()) on ? loading->Show() : loading->Hide();
}

} // namespace

// The callback is passed down to ShowRows, which calls it; a failed header load shows the failure
// message instead.
void StoryInfo::Init(int id, Callback callback) {
    storyId = id;
    if (container)
        for (size_t i = 0; i + 1 < container->childCount(); ++i)
            engine::destroy(*container->child(i));
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<StoryInfo> self(this);
    stories->LoadData(
        id,
        [self, callback](const StoryModel::Data& header) {
            if (!self) return;
            // Only the label is upper case: "en" shows as "EN", while the flag lookup below uses
            // the header's own spelling.
            self->ShowLanguage(engine::text::toUpper(header.language));
            if (self->languageFlag && ModuleC::Instance)
                self->languageFlag->setSprite(ModuleC::Instance->Language.GetSpriteByName(header.language));
            ShowGenreName(*self, header.genreId, self->genreText);
            if (self->nameText) self->nameText->setText(header.name);
            if (self->descriptionText) self->descriptionText->setText(header.description);
            SocketConnector* api = SocketConnector::Instance;
            if (!api) return;
            api->GetChaptersTableData(self->storyId, false,
                                      [self, callback](const SocketConnector::ChapterRows& rows) {
                                          if (self) self->ShowRows(rows, callback);
                                      });
        },
        [] { ChatStories::ShowFailure(); });
    // Independent of the header request, so the poster may appear before or after the texts. A
    // null sprite leaves the image as it was.
    stories->LoadPoster(id, [self](StoryContainer::SpritePtr sprite) {
        if (!self || !self->poster || !sprite) return;
        self->poster->setSprite(sprite);
        self->poster->setColor({1, 1, 1, 1});
    });
}

// Makes one row object per chapter and fills it once that chapter's content arrives. Relies on the
// header already being loaded, since the main hero's name is read from it.
void StoryInfo::ShowRows(const std::vector<StoryModel::ChapterTableData>& rows, Callback callback) {
    StoryContainer* stories = StoryContainer::Main;
    const StoryModel::Data* header = stories && stories->Data() ? &*stories->Data() : nullptr;
    // Index 1 is the main hero's place in the list; an entry with an empty name counts as having
    // none.
    const bool haveMainChar = header && header->heroes.size() > 1 && !header->heroes[1].name.empty();
    // Shared because the chapter callbacks can run after this method has returned. It counts rows
    // placed, not chapters loaded.
    auto placed = std::make_shared<size_t>(0);
    engine::Ref<StoryInfo> self(this);
    const size_t total = rows.size();
    for (const StoryModel::ChapterTableData& row : rows) {
        // Row 0 is the story itself: it gives the page its status and gets no view. With rows 0, 1
        // and 2, total is 3 and placed ends at 2, which meets the total == placed + 1 test below.
        if (row.chapter_number == 0) {
            status = row.status;
            continue;
        }
        if (!chapterTemplate || !container || !stories) continue;
        engine::Object& rowObject = engine::instantiate(*chapterTemplate, container.get());
        // The first chapter goes to index 0, the next to 1, and so on, which pushes the
        // add-chapter control behind them.
        rowObject.setSiblingIndex(*placed);
        rowObject.setActive(true);
        ++*placed;
        engine::Ref<ChapterView> view(rowObject.getComponent<ChapterView>());
        // Number and status are copied because the row belongs to the caller's vector, which may
        // not live until the chapter arrives.
        const int number = row.chapter_number;
        const std::string rowStatus = row.status;
        stories->LoadChapter(number, [self, view, number, rowStatus, haveMainChar, placed, total,
                                      callback](const StoryModel::ChapterData& chapter) {
            if (!self || !view) return;
            view->Init(*self, number, chapter, rowStatus, haveMainChar);
            // Every row placed besides the story's status row: the page can show.
            if (total == *placed + 1 && callback) callback();
        });
    }
    // A story whose chapters were all deleted still opens (on its add-chapter control).
    if (*placed == 0 && callback) callback();
}

void StoryInfo::ShowLanguage(const std::string& language) {
    if (languageText) languageText->setText(language);
}

// Called by the editing screen as soon as a picture is picked. Listeners are told even when this
// page has no poster image.
void StoryInfo::UpdatePoster(SpritePtr sprite) {
    if (poster) {
        poster->setSprite(sprite);
        poster->setColor({1, 1, 1, 1});
    }
    OnPosterChanged.invoke(sprite);
}

// Shows the edited header directly, with no new request, then passes the same data to the
// listeners.
void StoryInfo::UpdateInfo(const StoryModel::Data& data) {
    if (languageFlag && ModuleC::Instance)
        languageFlag->setSprite(ModuleC::Instance->Language.GetSpriteByName(data.language));
    ShowLanguage(data.language);
    ShowGenreName(*this, data.genreId, genreText);
    if (nameText) nameText->setText(data.name);
    if (descriptionText) descriptionText->setText(data.description);
    OnInfoChanged.invoke(data);
}

// The own-stories page is only reactivated here, not rebuilt, so it depends on OnInfoChanged and
// OnPosterChanged for edits made meanwhile.
void StoryInfo::Back() {
    if (ModuleC* module = ModuleC::Instance.get(); module && module->MyStoriesPage)
        module->MyStoriesPage->setActive(true);
    engine::destroy(object());
}

// The server picks the chapter number and the editor opens on it. The story id is copied so that
// the editor can open even if this page has gone by then.
void StoryInfo::AddChapter() {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<StoryInfo> self(this);
    const int id = storyId;
    api->CreateChapter(id, [self, id](int number) {
        if (ModuleC* module = ModuleC::Instance.get()) module->OpenConstuctor(id, number);
        if (self) engine::destroy(self->object());
    });
}

void StoryInfo::OpenMenu() {
    DownMenu* menu = DownMenu::Instance();
    if (!menu) return;
    engine::Ref<StoryInfo> self(this);
    std::vector<DownMenu::ButtonData> entries;
    // Editing is offered while the story is being written or reworked; in moderation or released,
    // the menu holds delete alone. The same goes before row 0 has arrived, as status is still
    // empty.
    if (status == StoryModel::Status::Writing || status == StoryModel::Status::Rework)
        entries.push_back({"chat_edit", [self] {
                               if (self) self->OnEdit();
                           }});
    entries.push_back({"chat_delete",
                       [self] {
                           if (self) self->OnDelete();
                       },
                       true});
    // The menu object is activated before it is given its entries and opened.
    menu->object().setActive(true);
    menu->Init(entries);
    menu->Open();
}

// The editor is created beside this page, which stays active beneath it.
void StoryInfo::OnEdit() {
    engine::Object& screen = PrefabFactory::CreatePrefab(storyEditing, object().parent());
    screen.setActive(true);
    if (StoryInfoEditing* editing = screen.getComponent<StoryInfoEditing>()) editing->Init(*this);
}

// Nothing is sent until the dialog's callback runs, and by then the page or the connector may be
// gone, so both are looked up again there.
void StoryInfo::OnDelete() {
    DialogMenu* dialog = DialogMenu::Instance.get();
    if (!dialog) return;
    engine::Ref<StoryInfo> self(this);
    dialog->Open(Localiz::G("chat_confirm_story_delete"), [self] {
        SocketConnector* api = SocketConnector::Instance;
        if (!self || !api) return;
        Spinner(true);
        api->DeleteStory(self->storyId, [self] {
            // The spinner is stopped and the own-stories page opened whether or not this page
            // still exists; only the last step needs it.
            Spinner(false);
            if (ModuleC* module = ModuleC::Instance.get()) module->OpenMyStoriesPage();
            if (self) engine::destroy(self->object());
        });
    });
}

// Opens the reader beside this page and keeps the page alive, whereas StoryPage destroys itself
// once its reader is ready. The final true also differs from the false passed there.
void StoryInfo::OnRead(int id, int selectedChapter, const StoryModel::ChapterData& chapterData,
                       Callback callback) {
    engine::Object& reader = PrefabFactory::CreatePrefab(storyChatPref, object().parent());
    reader.setActive(true);
    if (StoryChat* chat = reader.getComponent<StoryChat>())
        chat->Init(id, selectedChapter, chapterData, std::move(callback), true);
}

void StoryInfo::OpenStoryFeedback(int chapterNumber) {
    if (!storyFeedback) return;
    // The panel is part of the page and is reused, so it is activated and given the chapter number
    // on each opening.
    storyFeedback->object().setActive(true);
    storyFeedback->Init(chapterNumber);
}
