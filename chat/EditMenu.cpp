/*
 * Switches one action group on and the other off by isText; the other two arguments are ignored.
 */
#include "chat/EditMenu.h"

#include "engine/core/Object.h"

void EditMenu::Init(engine::Object*, int, bool isText) {
    if (textEdit) textEdit->setActive(isText);
    if (imageEdit) imageEdit->setActive(!isText);
}
