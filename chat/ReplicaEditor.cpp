/*
 * Runs the panel's text field: Init loads a text with its save action and line index, and each
 * edit refreshes the letter counter against the field's limit.
 */
#include "chat/ReplicaEditor.h"

#include "chat/LetterCounter.h"
#include "chat/ModuleC.h"
#include "engine/core/Object.h"

void ReplicaEditor::onEnable() {
    // The panel can be enabled many times, but the limit and the listener are set up once; a
    // second listener would refresh the counter twice for each edit.
    if (shown_) return;
    shown_ = true;
    if (!input) return;
    ModuleC* module = ModuleC::Instance.get();
    // Without a running mode, the limit comes from default-constructed settings.
    input->setCharacterLimit(module ? module->ChapterSettings.MaxCharInReplicaLimit
                                    : ChapterSettingsGO{}.MaxCharInReplicaLimit);
    Changed(input->text());
    engine::Ref<ReplicaEditor> self(this);
    input->onValueChanged().add(*this, [self](const std::string& t) {
        if (self) self->Changed(t);
    });
}

void ReplicaEditor::Changed(const std::string& t) {
    ShowLetterCount(countText.get(), nullptr, counterFormat, LetterCount(t), input ? input->characterLimit() : 0,
                    false, {}, {});
}

void ReplicaEditor::Init(const std::string& value, SaveAction save, int at) {
    text(value);
    onSave = std::move(save);
    index = at;
}

void ReplicaEditor::Save() {
    // The action may replace it (it reopens nothing here, but keep the call safe).
    SaveAction action = onSave;
    if (action) action(index);
    Cancel();
}

void ReplicaEditor::Cancel() {
    if (input) input->deactivate();
    object().setActive(false);
}
