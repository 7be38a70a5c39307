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

// The registrations sit beside each class; naming the types here keeps their translation
// units in the link.
void RegisterUnitComponents() {
    using engine::registerComponent;
    registerComponent<Page, engine::Component>("Page");
    registerComponent<InfoPopUpHandler, Page>("InfoPopUpHandler");
    registerComponent<ButtonTemplateHandler, Page>("ButtonTemplateHandler");
    registerComponent<WaitingPopUpHandler, Page>("WaitingPopUpHandler");
    registerComponent<TextBox, Page>("TextBox");
    registerComponent<OnClickButtonAnimation, engine::Component>("OnClickButtonAnimation");
    registerComponent<ButtonPressAnim, engine::Component>("ButtonPressAnim");
    registerComponent<PressBookAnim, engine::Component>("PressBookAnim");
    registerComponent<ShopItemStates, engine::Component>("ShopItemStates");
    registerComponent<ButtonScaleStates, engine::Component>("ButtonScaleStates");
    registerComponent<Button3States, engine::Component>("Button3States");
    registerComponent<BounceButtonAnim, engine::Component>("BounceButtonAnim");
    registerComponent<OnClickNotDrug, engine::Component>("OnClickNotDrug");
    registerComponent<ToggleButton, engine::Button>("ToggleButton");
    registerComponent<SafeRect, engine::Component>("SafeRect");
    registerComponent<SafeAreaUI, engine::Component>("SafeAreaUI");
    registerComponent<MyContentSizeFitter, engine::Component>("MyContentSizeFitter");
    registerComponent<MyContentSizeFitterV2, engine::Component>("MyContentSizeFitterV2");
    registerComponent<MyEnvelopeParent, engine::Component>("MyEnvelopeParent");
    registerComponent<SizeBy, engine::Component>("SizeBy");
    registerComponent<TMPOneLineAlign, engine::Component>("TMPOneLineAlign");
    registerComponent<MyLayoutElement, engine::Component>("MyLayoutElement");
    registerComponent<MenuController, engine::Component>("MenuController");
    registerComponent<Loading, engine::Component>("Loading");
    registerComponent<LightLoadingIconRotater, engine::Component>("LightLoadingIconRotater");
    registerComponent<RotateImage, engine::Component>("RotateImage");
    registerComponent<ScalingInUpdate, engine::Component>("ScalingInUpdate");
    registerComponent<EnableMenu, engine::Component>("EnableMenu");
    registerComponent<DebugDestroyCHEATObject, engine::Component>("DebugDestroyCHEATObject");
    registerComponent<UICategoryPattern, engine::Component>("UICategoryPattern");
    registerComponent<SpriteCollection, engine::Component>("SpriteCollection");
    registerComponent<SimpleJSON, engine::Component>("SimpleJSON");
    registerComponent<DestroyGameobjectPRO, engine::Component>("DestroyGameobjectPRO");
    registerComponent<TempChecking, engine::Component>("TempChecking");
    registerComponent<ThemeController, engine::Component>("ThemeController");
    registerComponent<ThembleItem, engine::Component>("ThembleItem");
    registerComponent<ThembleImage, ThembleItem>("ThembleImage");
    registerComponent<LocalizedText, engine::Component>("LocalizedText");
    registerComponent<TextLocalizeHandler, engine::Component>("TextLocalizeHandler");
    registerComponent<PageCloseButton, engine::Component>("PageCloseButton");
    registerComponent<SoundController, engine::Component>("SoundController");
    registerComponent<VersionedSpriteLoader, engine::Component>("VersionedSpriteLoader");
}
