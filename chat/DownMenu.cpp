/*
 * Builds a sheet of menu rows from a list of captions and actions, and shows or hides it with two
 * coroutines, one fading the background and one sliding the sheet. MenuController activates the
 * menu, calls Init for the rows, then Open. A click on a row runs its action and then Close, which
 * destroys the rows once the slide ends, so Init must fill the sheet again before the next Open.
 */
#include "chat/DownMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Localiz.h"

#include <algorithm>

void DownMenu::awake() {
    if (!instance) instance = this;
}

void DownMenu::Init(const std::vector<ButtonData>& buttons) {
    if (!buttonTemplate || !buttonContainer) return;
    engine::Ref<DownMenu> self(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Object& row = engine::instantiate(*buttonTemplate, buttonContainer.get());
        row.setActive(true);
        MenuButton* button = row.getComponent<MenuButton>();
        if (!button) continue;
        ButtonData entry = buttons[i];
        // The action is captured by value, so it outlives the caller's list; self is tested again
        // because the action runs first and may destroy the menu.
        entry.action = [action = buttons[i].action, self] {
            if (action) action();
            if (self) self->Close();
        };
        button->Init(entry, static_cast<int>(i));
        buttonList.emplace_back(button);
    }
}

void DownMenu::Open() {
    // Stopping both routines first keeps an unfinished closing from moving the sheet against the
    // opening one.
    fade_.stop();
    slide_.stop();
    if (background) background->object().setActive(true);
    if (menu) menu->setActive(true);
    setEnabled(true);
    fade_ = startRoutine(Fade(disabledColor, enabledColor));
    slide_ = startRoutine(Slide(1, 0, {}));
}

void DownMenu::Close() {
    fade_.stop();
    slide_.stop();
    fade_ = startRoutine(Fade(enabledColor, disabledColor));
    engine::Ref<DownMenu> self(this);
    // Hiding and row removal wait in the slide's end callback, so the sheet keeps its content
    // while it moves out.
    slide_ = startRoutine(Slide(0, 1, [self] {
        if (!self) return;
        if (self->background) self->background->object().setActive(false);
        if (self->menu) self->menu->setActive(false);
        for (auto& row : self->buttonList)
            if (row) engine::destroy(row->object());
        self->buttonList.clear();
    }));
    setEnabled(false);
}

void DownMenu::SetSheetPivot(float y) {
    if (menu) menu->setPivot({0.5f, y});
}

engine::Routine DownMenu::Fade(engine::Color from, engine::Color to) {
    double elapsed = 0;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    while (elapsed < fadeTime) {
        elapsed += engine().time().deltaTime();
        const float t = std::clamp(static_cast<float>(elapsed / fadeTime), 0.0f, 1.0f);
        if (background)
            background->setColor(
                {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t), lerp(from.a, to.a, t)});
        co_await engine::nextFrame();
    }
    if (background) background->setColor(to);
    co_await engine::nextFrame();
}

// Moves the pivot linearly: from 0 to 1, half of fadeTime gives 0.5. A fadeTime of zero skips the
// loop, so nothing divides by it, and the final pivot and end still follow.
engine::Routine DownMenu::Slide(float from, float to, std::function<void()> end) {
    double t = 0;
    while (t < fadeTime) {
        SetSheetPivot(from + std::clamp(static_cast<float>(t / fadeTime), 0.0f, 1.0f) * (to - from));
        t += engine().time().deltaTime();
        co_await engine::nextFrame();
    }
    SetSheetPivot(to);
    if (end) end();
}

void MenuButton::awake() {
    if (!button) button = getComponent<engine::Button>();
    // Init picks one of these two colours, so awake has to run before it.
    defaultColor = std::make_shared<ThembleItemColor>(defaultColorId_);
    redColor = std::make_shared<ThembleItemColor>(redColorId_);
    // bound_ stops a repeated awake from adding a second handler, which would run the action twice
    // per click.
    if (button && !bound_) {
        bound_ = true;
        engine::Ref<MenuButton> self(this);
        button->onClick().add([self] {
            if (self) self->OnClick();
        });
    }
}

void MenuButton::Init(const DownMenu::ButtonData& data, int index) {
    const std::string caption = Localiz::G(data.key);
    if (nameText) nameText->setText(caption);
    onClick = data.action;
    object().setName("Button " + caption);
    if (thembleItem) thembleItem->SetTIColor(data.isRed ? redColor : defaultColor);
    // The line shows from index 1 on, so the first row has none.
    if (line) line->setActive(index > 0);
}

void MenuButton::OnClick() {
    if (onClick) onClick();
}

namespace ChatStories {

void MenuController::awake() {
    if (!instance) instance = this;
}

void MenuController::OpenMenu(const std::vector<DownMenu::ButtonData>& buttons) {
    if (!menu) return;
    menu->object().setActive(true);
    menu->Init(buttons);
    menu->Open();
}

void MenuController::CloseMenu() {
    if (menu) menu->Close();
}

} // namespace ChatStories
