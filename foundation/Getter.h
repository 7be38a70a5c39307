#pragma once
// The lookups of the UI templates and UI images packed with the app. Each folder is loaded
// once, on first use, into an array in folder order; lookups scan it and the first match
// wins. Names compare exactly. A template's name is its root object's name and its kind is
// the unitName of the Page on its root.
#include "engine/content/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Texture.h"
#include "foundation/UIUnitsNames.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using UIPrefabPtr = std::shared_ptr<engine::Template>;
using UISpritePtr = std::shared_ptr<const engine::Sprite>;

// The resources the two lookups read (set once by the app or a test) and the folder loads
// they share. Templates belong to the engine that was current when they were loaded; a new
// engine (a fresh process in tests) makes both lookups load again.
struct UIResourceFolders {
    static inline const engine::Resources* resources = nullptr;

    static std::vector<UIPrefabPtr> LoadTemplates(const std::string& folder);
    static std::vector<UISpritePtr> LoadSprites(const std::string& folder);
    // The first sprite of that name in the folder (in LoadSprites' order), decoding only its
    // picture; none when absent.
    static UISpritePtr FindSprite(const std::string& folder, const std::string& name);
    // The picture at a resource path (without extension); none when absent or unreadable.
    static UISpritePtr LoadSprite(const std::string& path);
    // Whether caches loaded under another engine must be dropped (and records this one).
    static bool EngineChanged(uint32_t& loadedFor);
};

class Getter {
  public:
    static constexpr const char* prefabPath = "QuorelleLoveStoriesPrefabs/";
    static constexpr const char* spritesPath = "QuorelleLoveStoriesSprites/";

    static inline std::optional<std::vector<UIPrefabPtr>> allPrefabs;
    static inline std::optional<std::vector<UISpritePtr>> allSprites;
    // The dates menu's two picture folders, each loaded on first use.
    static constexpr const char* storeSpritesPath = "DatesMenu/Store/";
    static constexpr const char* girlsAndBGPath = "DatesMenu/GirlsAndBG/";
    static inline std::optional<std::vector<UISpritePtr>> girlsAndBG;
    static inline std::optional<std::vector<UISpritePtr>> storeSprites;
    static const std::vector<UISpritePtr>& StoreSprites();
    static const std::vector<UISpritePtr>& GirlsAndBG();

    static const std::vector<UIPrefabPtr>& AllPrefabs();
    static const std::vector<UISpritePtr>& AllSprites();
    // The templates whose root carries a unit, in folder order.
    static std::vector<UIPrefabPtr> AllPopUps();

    // Throw "UIMenuUnits {kind} not found!" / "Prefab {name} not found!".
    static const engine::Template& GetPrefab(UIUnitsNames unit);
    static const engine::Template& GetPrefab(const std::string& prefabName);
    template <class T> static const engine::Template* GetPrefab();
    static const engine::Template* GetPopUpMenuPrefab(UIUnitsNames menu);

    static UISpritePtr GetSprite(const std::string& spriteName);
    // Loads "QuorelleLoveStoriesSprites/" + path on every call.
    static UISpritePtr GetSpriteByPath(const std::string& path);

    static void Clear();

  private:
    static void CheckEngine();
    static inline std::map<std::string, UISpritePtr> foundSprites_; // by name, found or not
    static inline uint32_t loadedFor_ = 0;
};

// The same folders through Getter's loads, so the templates are read once whichever of the
// two is asked first.
class GetResources {
  public:
    static UISpritePtr GetSprite(const std::string& name) { return Getter::GetSprite(name); }
    static const engine::Template* GetPrefabGO(const std::string& name);
    // The component T of the first template of the folder, whatever it is.
    template <class T> static T* GetPrefab();
};

template <class T> const engine::Template* Getter::GetPrefab() {
    for (const UIPrefabPtr& p : AllPrefabs())
        if (p->root().getComponent<T>()) return p.get();
    return nullptr;
}

template <class T> T* GetResources::GetPrefab() {
    const std::vector<UIPrefabPtr>& all = Getter::AllPrefabs();
    if (all.empty()) return nullptr;
    return all.front()->root().template getComponent<T>();
}
