/*
 * Passes the chapter on to the scroll view and theme switching to the shared ThemeController; a
 * missing view, button or controller is skipped without an error.
 */
#include "chat/StoryChat.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/ThemeController.h"

void StoryChat::awake() {
    if (themeButton) themeButton->object().setActive(true);
}

void StoryChat::Init(int storyId, int selectedChapter, const StoryModel::ChapterData& chapterData,
                     ::ScrollView::Callback callback, bool previewMode) {
    if (scrollView) scrollView->Init(storyId, selectedChapter, chapterData, std::move(callback), previewMode);
}

void StoryChat::ToggleTheme() {
    if (ThemeController* theme = ThemeController::Instance()) theme->ToggleTheme();
}

// Destroys the window's object instead of hiding it, so this instance can't be shown again.
void StoryChat::Close() {
    engine::destroy(object());
}
