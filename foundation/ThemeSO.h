#pragma once
// The theme asset: per theme (light 0, dark 1) colours and sprites under shared numeric ids
// with editable names. The editing operations are the authors' tools; the game only reads.
#include "engine/base/Math.h"
#include "engine/core/AssetRef.h"

#include <string>
#include <vector>

struct ThemeNames {
    std::string Name;
    int Id = 0;
    template <class V> void fields(V& v) {
        v("Name", Name);
        v("Id", Id);
    }
};

struct ThemeColor {
    int Id = 0;
    engine::Color Color{1, 1, 1, 1};
    template <class V> void fields(V& v) {
        v("Id", Id);
        v("Color", Color);
    }
};

struct ThemeSprite {
    int Id = 0;
    engine::AssetRef Sprite{"sprite", ""};
    template <class V> void fields(V& v) {
        v("Id", Id);
        v("Sprite", Sprite);
    }
};

struct ThemeItem {
    int Id = 0;
    std::string Name;
    std::vector<ThemeColor> Colors;
    std::vector<ThemeSprite> Sprites;

    ThemeItem() = default;
    // One white colour per colour name and one empty sprite per sprite name, in list order.
    ThemeItem(int id, std::string name, const std::vector<ThemeNames>& colorNames,
              const std::vector<ThemeNames>& spriteNames);

    // The first entry with that id, or none.
    const ThemeColor* GetColor(int id) const;
    const ThemeSprite* GetSprite(int id) const;

    template <class V> void fields(V& v) {
        v("Id", Id);
        v("Name", Name);
        v("Colors", Colors);
        v("Sprites", Sprites);
    }
};

struct ThemeSO {
    static constexpr int LightThemeId = 0;
    static constexpr int DarkThemeId = 1;

    std::vector<ThemeNames> ColorNames;
    std::vector<ThemeNames> SpriteNames;
    std::vector<ThemeItem> Themes;
    int nextID = 0;

    const ThemeItem* GetTheme(int themeId) const;
    const ThemeColor* GetColor(int themeId, int colorId) const;
    const ThemeSprite* GetSprite(int themeId, int spriteId) const;

    // Authoring.
    void AddTheme();
    void AddColor();
    void AddSprite();
    void DeleteColor(int) {}
    void SetColorName(int id, const std::string& name);
    void SetSpriteName(int id, const std::string& name);
    void SetColor(engine::Color color, int themeId, int colorId);
    void SetSprite(const engine::AssetRef& sprite, int themeId, int spriteId);
    void UndoRecord(const std::string&) {}
    void Save() {}

    template <class V> void fields(V& v) {
        v("ColorNames", ColorNames);
        v("SpriteNames", SpriteNames);
        v("Themes", Themes);
        v("nextID", nextID);
    }
};
