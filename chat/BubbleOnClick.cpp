/*
 * Turns a bubble's click into a selection in the editor: Init stores the line's index and whether
 * clicks count, and OnClick shows the border and passes both the object and the index on.
 */
#include "chat/BubbleOnClick.h"

#include "chat/ConstuctorController.h"
#include "engine/core/Object.h"

void BubbleOnClick::awake() {
    rect = &object();
    image = getComponent<engine::Image>();
    onClickNotDrug = getComponent<OnClickNotDrug>();
    if (onClickNotDrug) {
        // Init may have run before the components were found, so the stored flag is applied here
        // as well.
        onClickNotDrug->Enable = isActive;
        engine::Ref<BubbleOnClick> self(this);
        onClickNotDrug->onClickEvent.add(*this, [self] {
            if (self) self->OnClick();
        });
    }
    if (image) image->setPointerTarget(isActive);
}

void BubbleOnClick::Init(int index_, bool active) {
    index = index_;
    isActive = active;
    if (image) image->setPointerTarget(active);
    if (onClickNotDrug) onClickNotDrug->Enable = active;
}

void BubbleOnClick::OnClick() {
    // OnClick is also registered by name, so it checks the flag itself.
    if (!isActive) return;
    if (selectedBorder) selectedBorder->setActive(true);
    if (ConstuctorController* editor = ConstuctorController::Current()) editor->OnSelect(rect.get(), index);
}

void BubbleOnClick::Unselect() {
    if (selectedBorder) selectedBorder->setActive(false);
}
