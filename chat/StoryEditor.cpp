/*
 * Deletes a hero through the current constructor screen; without a screen, character list or view
 * it does nothing.
 */
#include "chat/StoryEditor.h"

#include "chat/ConstuctorController.h"

void StoryEditor::DeleteHero(int heroId) {
    ConstuctorController* editor = ConstuctorController::Current();
    if (!editor || !editor->CharacterList() || !editor->ScrollView()) return;
    editor->CharacterList()->OnDeleteHero(heroId);
    // The callback tests this reference because the view may be gone by then.
    engine::Ref<::ScrollView> view(editor->ScrollView());
    editor->ScrollView()->UpdateView([view] {
        if (view) view->UpdateList();
    });
}
