/*
 * Wires the two buttons to pages of ModuleC and keeps the label in step with isAuthor, once at
 * start and again whenever a page runs the callback it was given.
 */
#include "chat/BlockSetup.h"

#include "chat/ModuleC.h"
#include "foundation/Localiz.h"

void BlockSetup::start() {
    engine::Ref<BlockSetup> self(this);
    // Both pages get this same callback; it tests the component again because it may run long
    // after start.
    auto refresh = [self] {
        if (self) self->UpdateText();
    };
    if (libraryButton)
        libraryButton->onClick().add(*this, [refresh] {
            if (ModuleC::Instance) ModuleC::Instance->OpenLibrary(refresh);
        });
    if (myStoriesButton)
        myStoriesButton->onClick().add(*this, [refresh] {
            if (ModuleC::Instance) ModuleC::Instance->OpenMyStoriesPage(refresh);
        });
    UpdateText();
}

void BlockSetup::UpdateText() {
    // The state arrives with ModuleC::Init; nothing is read before it.
    ModuleC* module = ModuleC::Instance.get();
    if (!module || !module->Data || !myStoriesText) return;
    myStoriesText->setText(Localiz::G(module->Data->isAuthor ? "chat_write_story" : "chat_bacome_author"));
}
