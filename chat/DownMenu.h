#pragma once
// The chat mode's bottom-sheet menu: rows of buttons built from a list of entries, a
// dimmer that fades in and a sheet that slides up; choosing a row runs its action and
// closes the sheet, whose rows are destroyed once it has slid out. MenuController opens it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/ThembleItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MenuButton;

class DownMenu : public engine::Component {
  public:
    struct ButtonData {
        std::string key; // localisation key of the caption
        std::function<void()> action;
        bool isRed = false;
    };

    static inline engine::Ref<DownMenu> instance;
    static DownMenu* Instance() { return instance.get(); }

    engine::Ref<engine::Object> menu; // the sheet
    engine::Ref<engine::Object> buttonContainer;
    engine::Ref<engine::Object> buttonTemplate; // a MenuButton row, kept inactive
    engine::Ref<engine::Image> background;
    engine::Color disabledColor{0, 0, 0, 0};
    engine::Color enabledColor{0, 0, 0, 0.4f};
    std::vector<engine::Ref<MenuButton>> buttonList;
    float fadeTime = 0.1f;

    void Init(const std::vector<ButtonData>& buttons);
    void Open();
    void Close();

    void awake() override;

    template <class V> void fields(V& v) {
        v("menu", menu);
        v("buttonContainer", buttonContainer);
        v("buttonTemplate", buttonTemplate);
        v("background", background);
        v("disabledColor", disabledColor);
        v("enabledColor", enabledColor);
        v("fadeTime", fadeTime);
    }
    template <class M> static void methods(M& m) { m("Close", &DownMenu::Close); }

  private:
    engine::Routine Fade(engine::Color from, engine::Color to);
    engine::Routine Slide(float from, float to, std::function<void()> end);
    void SetSheetPivot(float y);
    engine::RoutineHandle fade_, slide_;
};

class MenuButton : public engine::Component {
  public:
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<ThembleItem> thembleItem;
    std::shared_ptr<ThembleItemColor> defaultColor = std::make_shared<ThembleItemColor>(0);
    std::shared_ptr<ThembleItemColor> redColor = std::make_shared<ThembleItemColor>(0);
    engine::Ref<engine::Object> line;
    engine::Ref<engine::Button> button;
    std::function<void()> onClick;

    void Init(const DownMenu::ButtonData& data, int index);
    void OnClick();

    void awake() override;

    template <class V> void fields(V& v) {
        v("nameText", nameText);
        v("thembleItem", thembleItem);
        v("defaultColorId", defaultColorId_);
        v("redColorId", redColorId_);
        v("line", line);
    }

  private:
    int defaultColorId_ = 0;
    int redColorId_ = 0;
    bool bound_ = false;
};

namespace ChatStories {

// Opens the chat mode's bottom-sheet menu (the story page's more-menu goes through it).
class MenuController : public engine::Component {
  public:
    static inline engine::Ref<MenuController> instance;
    static MenuController* Instance() { return instance.get(); }

    engine::Ref<DownMenu> menu;
    DownMenu* Menu() const { return menu.get(); }

    void OpenMenu(const std::vector<DownMenu::ButtonData>& buttons);
    void CloseMenu();

    void awake() override;

    template <class V> void fields(V& v) { v("menu", menu); }
};

} // namespace ChatStories

ENGINE_REGISTER_COMPONENT(DownMenu, engine::Component, "DownMenu");
ENGINE_REGISTER_COMPONENT(MenuButton, engine::Component, "MenuButton");
ENGINE_REGISTER_COMPONENT(ChatStories::MenuController, engine::Component, "ChatMenuController");
