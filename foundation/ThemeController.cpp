/*
 * Keeps the dark or light flag, picks the theme from it and announces changes.
 */
#include "foundation/ThemeController.h"

const ThemeItem* ThemeController::CurrentTheme() const {
    return theme.GetTheme(isDarkTheme ? ThemeSO::DarkThemeId : ThemeSO::LightThemeId);
}

void ThemeController::awake() {
    // The first controller to wake stays the instance; later ones do not replace it.
    if (!_instance) _instance = this;
    _nativeTheme = std::make_unique<AndroidTheme>();
    _useSystemTheme = false;
}

void ThemeController::onDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void ThemeController::ToggleTheme() {
    // Flipped before the announcement, because listeners read CurrentTheme during the call.
    isDarkTheme = !isDarkTheme;
    if (OnChangeTheme.hasListeners()) OnChangeTheme.invoke();
}

void ThemeController::CheckTheme() {
    if (IsNativeDarkTheme() == isDarkTheme) return;
    isDarkTheme = !isDarkTheme;
    if (OnChangeTheme.hasListeners()) OnChangeTheme.invoke();
}

void ThemeController::onApplicationPause(bool) {
    if (_useSystemTheme) CheckTheme();
}
