/*
 * Runs a confirm-or-cancel dialog: Open stores two actions, and either button runs its own if set,
 * then hides the dialog.
 */
#include "chat/DialogMenu.h"

#include "engine/core/Object.h"

void DialogMenu::awake() {
    if (!Instance) Instance = this;
}

void DialogMenu::Open(const std::string& text, Action onConfirm, Action onCancel) {
    // Both actions are replaced, so none is left from an earlier question.
    _onConfirm = std::move(onConfirm);
    _onCancel = std::move(onCancel);
    if (infoText) infoText->setText(text);
    if (dialog) dialog->setActive(true);
}

void DialogMenu::OnConfirm() {
    if (_onConfirm) _onConfirm();
    Close();
}

void DialogMenu::OnCancel() {
    if (_onCancel) _onCancel();
    Close();
}

void DialogMenu::Close() {
    if (dialog) dialog->setActive(false);
}
