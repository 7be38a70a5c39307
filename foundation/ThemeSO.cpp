/*
 * Stores themes as lists of colour and sprite entries found by id. The name lists say which
 * entries exist, and adding a colour or sprite extends its name list and the existing themes
 * together. Lookups give the first match or null, as pointers into the vectors, so they must not
 * be kept across additions.
 */
#include "foundation/ThemeSO.h"

ThemeItem::ThemeItem(int id, std::string name, const std::vector<ThemeNames>& colorNames,
                     const std::vector<ThemeNames>& spriteNames)
    : Id(id), Name(std::move(name)) {
    // A new theme gets an entry for each known name, because SetColor and SetSprite only change
    // entries that exist.
    for (const ThemeNames& n : colorNames)
        Colors.push_back({n.Id, {1, 1, 1, 1}});
    for (const ThemeNames& n : spriteNames)
        Sprites.push_back({n.Id, {"sprite", ""}});
}

const ThemeColor* ThemeItem::GetColor(int id) const {
    for (const ThemeColor& c : Colors)
        if (c.Id == id) return &c;
    return nullptr;
}

const ThemeSprite* ThemeItem::GetSprite(int id) const {
    for (const ThemeSprite& s : Sprites)
        if (s.Id == id) return &s;
    return nullptr;
}

const ThemeItem* ThemeSO::GetTheme(int themeId) const {
    for (const ThemeItem& t : Themes)
        if (t.Id == themeId) return &t;
    return nullptr;
}

const ThemeColor* ThemeSO::GetColor(int themeId, int colorId) const {
    const ThemeItem* t = GetTheme(themeId);
    return t ? t->GetColor(colorId) : nullptr;
}

const ThemeSprite* ThemeSO::GetSprite(int themeId, int spriteId) const {
    const ThemeItem* t = GetTheme(themeId);
    return t ? t->GetSprite(spriteId) : nullptr;
}

void ThemeSO::AddTheme() {
    // The id is the position at creation: the first theme gets 0 and the second 1.
    const int id = static_cast<int>(Themes.size());
    Themes.emplace_back(id, "Theme " + std::to_string(id), ColorNames, SpriteNames);
}

void ThemeSO::AddColor() {
    // Colours and sprites share one counter. With nextID at 5, AddColor takes 5 and a following
    // AddSprite takes 6, so ids within one list can have gaps.
    const int id = nextID++;
    ColorNames.push_back({"Color " + std::to_string(id), id});
    for (ThemeItem& t : Themes)
        t.Colors.push_back({id, {1, 1, 1, 1}});
}

void ThemeSO::AddSprite() {
    const int id = nextID++;
    SpriteNames.push_back({"Sprite " + std::to_string(id), id});
    for (ThemeItem& t : Themes)
        t.Sprites.push_back({id, {"sprite", ""}});
}

// Only the label changes; lookups go by id, and an unknown id has no effect.
void ThemeSO::SetColorName(int id, const std::string& name) {
    for (ThemeNames& n : ColorNames)
        if (n.Id == id) n.Name = name;
}

void ThemeSO::SetSpriteName(int id, const std::string& name) {
    for (ThemeNames& n : SpriteNames)
        if (n.Id == id) n.Name = name;
}

// An unknown theme or colour id leaves everything unchanged.
void ThemeSO::SetColor(engine::Color color, int themeId, int colorId) {
    for (ThemeItem& t : Themes)
        if (t.Id == themeId)
            for (ThemeColor& c : t.Colors)
                if (c.Id == colorId) {
                    c.Color = color;
                    return;
                }
}

void ThemeSO::SetSprite(const engine::AssetRef& sprite, int themeId, int spriteId) {
    for (ThemeItem& t : Themes)
        if (t.Id == themeId)
            for (ThemeSprite& s : t.Sprites)
                if (s.Id == spriteId) {
                    s.Sprite = sprite;
                    // Stops after the first matching entry.
                    return;
                }
}
