#include "foundation/UnitComponents.h"

#include "foundation/ButtonTemplateHandler.h"
#include "foundation/IdleAnimations.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/LocalizedText.h"
#include "foundation/MenuController.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/Page.h"
#include "foundation/PageCloseButton.h"
#include "foundation/PressFeedback.h"
#include "foundation/SafeArea.h"
#include "foundation/SizeFitters.h"
#include "foundation/SoundController.h"
#include "foundation/TextBox.h"
#include "foundation/ThembleItem.h"
#include "foundation/ThemeController.h"
#include "foundation/WaitingPopUpHandler.h"

// The types register beside their classes, in their headers, which this unit includes; the
// call keeps the unit in the link.
void RegisterUnitComponents() {}
