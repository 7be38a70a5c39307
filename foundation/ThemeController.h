#pragma once
// Which theme is current (light unless the game toggles it) and the announcement of a
// change. The native dark-mode query answers "not dark" everywhere, and following the
// system theme is switched off when the controller is created.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ThemeSO.h"

#include <memory>

class INativeTheme {
  public:
    virtual ~INativeTheme() = default;
    virtual bool IsDakModeSet() = 0;
};
class AndroidTheme : public INativeTheme {
  public:
    bool IsDakModeSet() override { return false; }
};
class iOSTheme : public INativeTheme {
  public:
    bool IsDakModeSet() override { return false; }
};

class ThemeController : public engine::Component {
  public:
    ThemeSO theme;
    bool isDarkTheme = false;
    float fadeTime = 0.4f;
    bool _useSystemTheme = true;
    bool _previousTheme = true;
    std::unique_ptr<INativeTheme> _nativeTheme;
    engine::Event<> OnChangeTheme;

    static ThemeController* Instance() { return _instance.get(); }
    const ThemeSO& ThemeSo() const { return theme; }
    // The dark theme (id 1) when dark, else the light one (id 0); none when the asset lacks it.
    const ThemeItem* CurrentTheme() const;

    void ToggleTheme();
    void CheckTheme();
    bool IsNativeDarkTheme() const { return _nativeTheme && _nativeTheme->IsDakModeSet(); }

    void awake() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    template <class V> void fields(V& v) {
        v("theme", theme);
        v("isDarkTheme", isDarkTheme);
        v("fadeTime", fadeTime);
    }

  private:
    static inline engine::Ref<ThemeController> _instance;
};

ENGINE_REGISTER_COMPONENT(ThemeController, engine::Component, "ThemeController");
