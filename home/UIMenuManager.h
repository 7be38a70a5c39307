#pragma once
// The dates menu: a top bar (back, settings, store), pages switched by the toggles of a
// bottom bar (the dates list, currency packs, a gift calendar) and pop-ups. It runs only
// in a scene that carries it. A page fills itself with its tiles when it shows, but only
// once the gate flag is set, which nothing in the game sets: until then the pages are empty.
// Tiles go when their page hides. Nothing here sells, credits or launches anything.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Page.h"
#include "home/DatesMenuRecords.h"
#include "story/ServerStoriesJSONData.h"

#include <any>
#include <vector>

class BaseUnit;

// A bottom-bar toggle and the page it selects.
class MenuToggle : public engine::Component {
  public:
    UIUnitsNames menu = UIUnitsNames::None;
    engine::Ref<engine::Toggle> toggle;

    void awake() override;

    template <class V> void fields(V& v) { v("menu", menu); }
};

// Marks a template as one of the dates menu's own units of that kind, found before the
// home's units of the same kind.
class UIMenuName : public engine::Component {
  public:
    UIUnitsNames menuName = UIUnitsNames::None;
    template <class V> void fields(V& v) { v("menuName", menuName); }
};

class UIMenuManager : public MonoSingleton<UIMenuManager> {
  public:
    float timeLimit = 0;
    // (old page kind, new page kind); never raised.
    static inline engine::Event<UIUnitsNames, UIUnitsNames> OnMenuChangeEvent;
    static inline ServerStoriesJSONData JSONsData;
    // The gate of the pages' tiles: set only by GetAllDatesInfo.
    static inline bool HasAllBookInfoBeenRecieved = false;

    engine::Ref<engine::Object> popUpParent;
    UIUnitsNames startMenu = UIUnitsNames::Home;
    engine::Ref<engine::Object> topMenuParent, windowsParent, toggleBottomMenuParent;
    engine::Ref<engine::Object> datePanelsParent, storePacksParent, calendarParent;
    std::vector<engine::Ref<Page>> allPagesMenuList;
    std::vector<engine::Ref<MenuToggle>> menuToggles;
    UIUnitsNames currentMenu = UIUnitsNames::None, nextMenu = UIUnitsNames::None;
    std::vector<engine::Ref<Page>> pageTrasingList;
    // Days from now to the gift calendar's registration date.
    int dayRegister = 0;

    // The manager of the loaded scene, when one exists (never made on demand).
    static UIMenuManager* Existing();

    void start() override;
    void ToInit();

    void SwitchMenuTo(UIUnitsNames kind);
    void ToSwichMenuOnToggle(UIUnitsNames kind);
    Page* GetPage(UIUnitsNames kind);
    Page* GetPopUp(UIUnitsNames kind) const;
    // A unit of that kind (the dates menu's own template first) under the pop-up parent,
    // filled with the data and shown.
    BaseUnit* CreatePopUp(UIUnitsNames kind, const std::any& data);
    // Set: a waiting pop-up, unless one is there already, which is then hidden; unset: the
    // one there, if any, is hidden.
    void ToShowWaitPopUp(bool show);
    void CreateSettingsPopUp();
    // Hides the menu's pages, bottom bar and backdrop while reading (true), shows them (false).
    void ToSetMenuForReading(bool reading);
    static void GetAllDatesInfo() { HasAllBookInfoBeenRecieved = true; }

    // The pages' tiles.
    void CreateDatesPanels();
    void CreateStorePacks();
    void CreateCalendarGifts();
    // The six fixed packs of the store page.
    static std::vector<StorePackConfig> StorePackConfigs();

    template <class V> void fields(V& v) {
        v("timeLimit", timeLimit);
        v("popUpParent", popUpParent);
        v("startMenu", startMenu);
        v("topMenuParent", topMenuParent);
        v("windowsParent", windowsParent);
        v("toggleBottomMenuParent", toggleBottomMenuParent);
        v("datePanelsParent", datePanelsParent);
        v("storePacksParent", storePacksParent);
        v("calendarParent", calendarParent);
        v("dayRegister", dayRegister);
    }

  private:
    void BuildPagesList();
    void OnPagePostHide(Page* page);
    void OnPagePreShow(Page* page);
    engine::Routine FillWhenReady(engine::Ref<Page> page);
    engine::Object* UnitParent() const;
};

ENGINE_REGISTER_COMPONENT(MenuToggle, engine::Component, "MenuToggle");
ENGINE_REGISTER_COMPONENT(UIMenuName, engine::Component, "UIMenuName");
ENGINE_REGISTER_COMPONENT(UIMenuManager, engine::Component, "UIMenuManager");
