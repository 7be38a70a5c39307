/*
 * Runs the dates menu: bottom-bar toggles choose a page, and the page's show and hide events
 * create and destroy its tiles. Initialisation collects pages and toggles, hooks their events and
 * then turns on the start toggle, which opens the first page by the same path as a tap. A switch
 * hides the page at the end of the history list and appends the new one, and the end of the hide
 * shows it. Tiles wait for the static gate flag, whereas pop-ups are built at once from a
 * template, filled and shown.
 */
#include "home/UIMenuManager.h"

#include "engine/ui/Button.h"
#include "foundation/Getter.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/WaitingPopUpHandler.h"
#include "home/CalendarGiftsPanel.h"
#include "home/DateInfoPanel.h"
#include "home/StorePack.h"
#include "story/ServerManager.h"

// The toggle must sit on the same object. ToInit reads this reference, so it has to be set before
// then; an entry without a toggle is skipped there.
void MenuToggle::awake() {
    toggle = getComponent<engine::Toggle>();
}

UIMenuManager* UIMenuManager::Existing() {
    return IsExist() ? Instance() : nullptr;
}

void UIMenuManager::start() {
    ToInit();
}

void UIMenuManager::ToInit() {
    if (engine::Object* top = topMenuParent.get()) {
        // A missing child or a child without a Button is passed over, so a scene may leave out any
        // of these buttons.
        auto bind = [this, top](const char* name, std::function<void()> action) {
            if (engine::Object* child = top->findChild(name))
                if (auto* button = child->getComponent<engine::Button>())
                    button->onClick().add(*this, std::move(action));
        };
        bind("BackButton", [this] { ToSetMenuForReading(false); });
        bind("SettingButton", [this] { CreateSettingsPopUp(); });
        bind("StoreButton", [this] { ToSwichMenuOnToggle(UIUnitsNames::Store); });
    }

    BuildPagesList();
    for (const engine::Ref<Page>& ref : allPagesMenuList) {
        // No null check is needed here, because the list was rebuilt from live pages just above.
        Page* page = ref.get();
        page->object().setActive(false);
        page->PostHideAction.add(*this, [this](Page* p) { OnPagePostHide(p); });
        page->PreShowAction.add(*this, [this](Page* p) { OnPagePreShow(p); });
        page->PostShowAction.add(*this, [](Page*) {});
    }

    menuToggles.clear();
    engine::ToggleGroup* group = nullptr;
    if (engine::Object* bar = toggleBottomMenuParent.get()) {
        group = bar->getComponent<engine::ToggleGroup>();
        for (MenuToggle* t : bar->getComponentsInChildren<MenuToggle>(true))
            menuToggles.emplace_back(t);
    }
    // The order from here to the end of the toggle setup matters. A group that forbids switching
    // off would keep one toggle on, so that rule is lifted while all are cleared, and clearing
    // comes before the listeners are added so that it opens no page.
    if (group) group->setAllowSwitchOff(true);
    for (const engine::Ref<MenuToggle>& ref : menuToggles)
        if (engine::Toggle* toggle = ref ? ref->toggle.get() : nullptr) toggle->setIsOn(false);
    for (const engine::Ref<MenuToggle>& ref : menuToggles) {
        MenuToggle* menuToggle = ref.get();
        engine::Toggle* toggle = menuToggle ? menuToggle->toggle.get() : nullptr;
        if (!toggle) continue;
        const UIUnitsNames kind = menuToggle->menu;
        // Only the toggle going on switches the page; the one going off at the same time is
        // ignored, so one tap gives one switch.
        toggle->onValueChanged().add(*menuToggle, [this, kind](bool on) {
            if (on) SwitchMenuTo(kind);
        });
    }
    // The toggles are all off and now have listeners, so turning this one on is a real change and
    // opens the start page. After that the group again insists on one toggle being on.
    ToSwichMenuOnToggle(startMenu);
    if (group) group->setAllowSwitchOff(false);

    ServerManager::ServerStoriesJSONDataEvent.add(
        *this, [](const ServerStoriesJSONData& catalogue) { JSONsData = catalogue; });
}

void UIMenuManager::BuildPagesList() {
    allPagesMenuList.clear();
    // The container itself may carry a Page. It is left out, since ToInit deactivates every listed
    // page and would hide all the windows with it.
    if (engine::Object* windows = windowsParent.get())
        for (Page* page : windows->getComponentsInChildren<Page>(true))
            if (&page->object() != windows) allPagesMenuList.emplace_back(page);
}

// Goes through the toggle rather than calling SwitchMenuTo, so the bar and the page stay in step.
// A kind without a toggle in the bar changes nothing.
void UIMenuManager::ToSwichMenuOnToggle(UIUnitsNames kind) {
    for (const engine::Ref<MenuToggle>& ref : menuToggles)
        if (MenuToggle* t = ref.get(); t && t->menu == kind) {
            if (engine::Toggle* toggle = t->toggle.get()) toggle->setIsOn(true);
            return;
        }
}

Page* UIMenuManager::GetPage(UIUnitsNames kind) {
    // Lets a lookup work before ToInit has filled the list.
    if (allPagesMenuList.empty()) BuildPagesList();
    for (const engine::Ref<Page>& ref : allPagesMenuList)
        if (Page* page = ref.get(); page && page->unitName == kind) return page;
    return nullptr;
}

void UIMenuManager::SwitchMenuTo(UIUnitsNames kind) {
    Page* page = GetPage(kind);
    if (!page) {
        OwnDebug::LogError("The dates menu has no page " + ToString(kind));
        return;
    }
    // With an empty history nothing has to hide first, so the page shows directly. Otherwise the
    // new page must be at the end of the list when the old one finishes hiding, because
    // OnPagePostHide shows whatever is last. Entries are appended and not removed: Home, Store,
    // Home leaves three.
    if (pageTrasingList.empty()) {
        page->Show();
    } else if (Page* last = pageTrasingList.back().get()) {
        // Its post-hide step shows the page appended below.
        last->Hide();
    }
    pageTrasingList.emplace_back(page);
}

void UIMenuManager::OnPagePostHide(Page* page) {
    if (!page) return;
    // Only these three kinds own tiles; other pages are just deactivated. The tiles are built
    // again at the next show.
    engine::Object* tiles = page->unitName == UIUnitsNames::Calendar ? calendarParent.get()
                            : page->unitName == UIUnitsNames::Store  ? storePacksParent.get()
                            : page->unitName == UIUnitsNames::Home   ? datePanelsParent.get()
                                                                     : nullptr;
    if (tiles) engine::destroyAllChildren(*tiles);
    page->object().setActive(false);
    if (!pageTrasingList.empty())
        if (Page* last = pageTrasingList.back().get()) last->Show();
}

void UIMenuManager::OnPagePreShow(Page* page) {
    startRoutine(FillWhenReady(engine::Ref<Page>(page)));
}

// Takes a Ref by value because the page may be destroyed while the routine waits; it is read again
// after the wait and the routine ends if the page is gone.
engine::Routine UIMenuManager::FillWhenReady(engine::Ref<Page> page) {
    co_await engine::waitUntil([] { return HasAllBookInfoBeenRecieved; });
    Page* shown = page.get();
    if (!shown) co_return;
    switch (shown->unitName) {
    case UIUnitsNames::Calendar:
        CreateCalendarGifts();
        break;
    case UIUnitsNames::Store:
        CreateStorePacks();
        break;
    case UIUnitsNames::Home:
        CreateDatesPanels();
        break;
    default:
        break;
    }
}

engine::Object* UIMenuManager::UnitParent() const {
    // The home's pop-up parent wins when there is one, and the menu's own is the fallback.
    if (engine::Object* home = PrefabFactory::parentPopUp()) return home;
    return popUpParent.get();
}

Page* UIMenuManager::GetPopUp(UIUnitsNames kind) const {
    engine::Object* parent = popUpParent.get();
    if (!parent) return nullptr;
    // Looks at direct children only and returns the first page of the kind.
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (Page* page = parent->child(i)->getComponent<Page>(); page && page->unitName == kind) return page;
    return nullptr;
}

BaseUnit* UIMenuManager::CreatePopUp(UIUnitsNames kind, const std::any& data) {
    engine::Object* parent = UnitParent();
    // Declared outside the try block so that the handler can destroy a unit that was created but
    // could not be filled.
    BaseUnit* unit = nullptr;
    for (const UIPrefabPtr& prefab : Getter::AllPrefabs())
        if (const UIMenuName* mark = prefab->root().getComponent<UIMenuName>();
            mark && mark->menuName == kind) {
            unit = engine::instantiate(*prefab, parent).getComponent<BaseUnit>();
            break;
        }
    try {
        // Reached without a unit when no template is marked with this kind, or when the marked one
        // has no BaseUnit on its root.
        if (!unit) unit = PrefabFactory::CreateBaseUnit(kind, parent);
        if (!unit) return nullptr;
        unit->SetValues(data);
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
        if (unit) engine::destroy(unit->object());
        return nullptr;
    }
    // Shown only once its values are set, so a unit that failed to take its data does not appear.
    unit->Show();
    return unit;
}

void UIMenuManager::ToShowWaitPopUp(bool show) {
    Page* waiting = GetPopUp(UIUnitsNames::Waiting);
    if (show && !waiting) {
        BaseUnit* unit = CreatePopUp(UIUnitsNames::Waiting, AnimationType::Loader);
        if (!unit) return;
        // The waiting unit goes once hidden, as every waiting pop-up does.
        unit->PostHideAction.add(*unit, [](Page* p) { WaitingPopUpHandler::PostHideAct(p); });
        // Nothing else ever ends this wait (the date preview launches nothing), so a tap on
        // it does, rather than leaving the menu covered for good.
        engine::Button* dismiss = unit->getComponent<engine::Button>();
        // A button already on the unit is reused, and one is added only when there is none.
        if (!dismiss) dismiss = &unit->object().addComponent<engine::Button>();
        dismiss->onClick().add(*this, [this] { ToShowWaitPopUp(false); });
        return;
    }
    if (waiting) waiting->Hide();
}

void UIMenuManager::CreateSettingsPopUp() {
    CreatePopUp(UIUnitsNames::Settings, PopUpConfig{"Settings", nullptr, "Save"});
}

void UIMenuManager::ToSetMenuForReading(bool reading) {
    // The top bar is not among these layers, so its back button, bound in ToInit, can bring the
    // menu back.
    for (engine::Object* layer : {windowsParent.get(), toggleBottomMenuParent.get()})
        if (layer) layer->setActive(!reading);
    if (engine::Object* parent = object().parent())
        if (engine::Object* bg = parent->findChild("BG")) bg->setActive(!reading);
}

void UIMenuManager::CreateDatesPanels() {
    engine::Object* parent = datePanelsParent.get();
    if (!parent) return;
    // Clearing first makes the fill repeatable: if a page was shown twice before the gate opened,
    // both waiting routines run, and the second replaces the tiles instead of doubling them.
    engine::destroyAllChildren(*parent);
    for (int i = 0; i < DateIDCount; ++i) {
        // A date the catalogue does not have gets no tile.
        AvailableBookInfo* entry = ServerManager::GetAvailableBookInfo(ToString(static_cast<DateID>(i)));
        if (!entry) continue;
        if (DateInfoPanel* tile = PrefabFactory::CreatePrefab<DateInfoPanel>(parent)) tile->SetData(*entry);
    }
}

std::vector<StorePackConfig> UIMenuManager::StorePackConfigs() {
    std::vector<StorePackConfig> packs;
    for (int i = 0; i < 6; ++i) {
        // Price and amount grow in even steps while picture names count from 1: i = 0 gives 5, 50
        // and "ruby.1", and i = 5 gives 30, 100 and "ruby.6". Packs beyond the number of ribbon
        // types get None.
        StorePackConfig pack;
        pack.price = static_cast<float>(5 * i + 5);
        pack.amount = 10 * i + 50;
        pack.spriteName = "ruby." + std::to_string(i + 1);
        pack.ribbonType = i < RibbonTypeCount ? static_cast<RibbonType>(i) : RibbonType::None;
        packs.push_back(pack);
    }
    return packs;
}

void UIMenuManager::CreateStorePacks() {
    engine::Object* parent = storePacksParent.get();
    if (!parent) return;
    engine::destroyAllChildren(*parent);
    for (const StorePackConfig& pack : StorePackConfigs())
        if (StorePack* tile = PrefabFactory::CreatePrefab<StorePack>(parent)) tile->SetPackData(pack);
}

void UIMenuManager::CreateCalendarGifts() {
    engine::Object* parent = calendarParent.get();
    if (!parent) return;
    engine::destroyAllChildren(*parent);
    CalendarGiftsConfig config;
    // Counted from the moment of filling, so the date moves with each show: 0 means now and -3
    // means three days ago.
    config.registerTime = engine::DateTime::now().addDays(dayRegister);
    for (const DailyGift& gift : CalendarGiftsPanel::gifts) {
        if (gift.dayN == 7) continue;
        if (CalendarGiftsPanel* tile = PrefabFactory::CreatePrefab<CalendarGiftsPanel>(parent))
            tile->SetData(config, gift);
    }
}
