/*
 * Connects a unit to its own show and hide events and carries out what its flags ask for: entry
 * into the list of open pages, removal from it, and destruction after hiding. The list is reached
 * through a UnitLinks hook that may be unset, in which case that step is skipped.
 */
#include "foundation/BaseUnit.h"

#include "engine/core/Engine.h"
#include "foundation/FontReplace.h"
#include "foundation/UnitLinks.h"

void BaseUnit::onEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    PostHideAction.add(*this, [this](Page* page) { PostHideAct(page); });
    PostShowAction.add(*this, [this](Page* page) { PostShowAct(page); });
}

void BaseUnit::start() {
    FontReplace::Replace();
}

void BaseUnit::PostShowAct(Page* page) {
    if (ToAddRemoveUnitIntoPagesList && UnitLinks::ToAddRemoveUnitIntoList)
        UnitLinks::ToAddRemoveUnitIntoList(page, true);
}

void BaseUnit::PostHideAct(Page* page) {
    // Destruction waits for the end of the frame, so the removal below still finds the unit.
    if (toDestroyParentOnHide && page && page->object().parent()) engine::destroy(*page->object().parent());
    // Independent of the parent flag, so both can apply. A null page skips destruction but is
    // still passed to the list hook.
    if (toDestroyUnitOnHide && page) engine::destroy(page->object());
    if (ToAddRemoveUnitIntoPagesList && UnitLinks::ToAddRemoveUnitIntoList)
        UnitLinks::ToAddRemoveUnitIntoList(page, false);
}
