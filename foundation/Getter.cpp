/*
 * Finds packed templates and sprites by folder, name or unit and keeps what it has loaded.
 * UIResourceFolders does the reading: it filters the resource entries by folder, then builds
 * templates or decodes pictures. Getter holds the results in static caches, filled on first
 * request and dropped when another engine becomes current. GetResources goes through the same
 * caches. `resources` must be set before the first lookup, because an empty list is cached like
 * any other.
 */
#include "foundation/Getter.h"

#include "engine/render/UiAssets.h"

#include "engine/core/Engine.h"
#include "engine/render/ImageCodec.h"
#include "foundation/BaseUnit.h"
#include "foundation/OwnDebug.h"
#include "foundation/ParsedTemplateFiles.h"

#include <algorithm>
#include <stdexcept>

namespace {

// For the folder "DatesMenu/Store/" both "DatesMenu/Store/coin" and "Art/DatesMenu/Store/coin"
// match, but "Art/Old/DatesMenu/Store/coin" does not, as only one leading folder is skipped. The
// closing slash in the folder keeps a sibling such as "DatesMenu/StoreOld/" out.
bool under(const std::string& path, const std::string& folder) {
    // A path matches from the root or from below the top-level folder.
    if (path.rfind(folder, 0) == 0) return true;
    const size_t slash = path.find('/');
    return slash != std::string::npos && path.compare(slash + 1, folder.size(), folder) == 0;
}

// Returns null when the picture can't be read or decoded. `resources` is used without a test here,
// so a caller must have checked it.
std::shared_ptr<const engine::Texture> decode(const engine::ResourceEntry& entry) {
    // The engine's pictures first: a texture the screens' images use is not decoded twice.
    if (engine::Engine* e = engine::Engine::current())
        if (auto shared = e->resolveAsset({"texture", entry.info.path}))
            return std::static_pointer_cast<const engine::Texture>(shared);
    auto bytes = UIResourceFolders::resources->readBytes(entry);
    if (!bytes) {
        OwnDebug::LogError("Can't read image " + entry.info.path + ": " + bytes.error());
        return nullptr;
    }
    auto pixels = engine::decodeImage(*bytes);
    if (!pixels) return nullptr;
    return std::make_shared<const engine::Texture>(std::move(*pixels), entry.info.name);
}

// Adds one sprite for a plain picture and one per region for an atlas, all sharing a single
// decoded texture. An unreadable picture adds nothing.
void appendSprites(const engine::ResourceEntry& entry, std::vector<UISpritePtr>& out) {
    auto texture = decode(entry);
    if (!texture) return;
    if (entry.info.kind != engine::AssetKind::Atlas) {
        out.push_back(engine::spriteOf(texture, entry.info));
        return;
    }
    for (const engine::SpriteRegion& r : entry.info.sprites)
        out.push_back(engine::spriteOf(texture, entry.info, &r));
}

} // namespace

// A template that fails to parse or build is logged and skipped, so one bad file does not cost the
// rest of the folder. The order of the result matters, since lookups take the first match.
std::vector<UIPrefabPtr> UIResourceFolders::LoadTemplates(const std::string& folder) {
    std::vector<UIPrefabPtr> out;
    if (!resources) {
        OwnDebug::LogError("No resources to load templates from");
        return out;
    }
    std::vector<const engine::ResourceEntry*> files;
    for (const engine::ResourceEntry* entry : resources->all(engine::AssetKind::Template))
        if (under(entry->info.path, folder)) files.push_back(entry);
    // Helpers read and check the files ahead while each template is built here in folder order.
    ParsedTemplateFiles parsed(*resources, std::move(files));
    for (size_t i = 0; i < parsed.size(); ++i) {
        const engine::ResourceEntry& entry = parsed.entry(i);
        ParsedTemplateFiles::File& file = parsed.file(i);
        if (!file.document) {
            OwnDebug::LogError("Template " + entry.info.path + ": " + file.document.error());
            continue;
        }
        // The plan is moved out, so each file can be built only once.
        auto t = engine::Template::build(std::move(file.plan));
        // Released whether or not the build worked. `file` must not be used after this; the log
        // line below needs only `entry` and `t`.
        parsed.release(i);
        if (!t) {
            OwnDebug::LogError("Template " + entry.info.path + ": " + t.error());
            continue;
        }
        out.push_back(std::make_shared<engine::Template>(std::move(*t)));
    }
    return out;
}

std::vector<UISpritePtr> UIResourceFolders::LoadSprites(const std::string& folder) {
    std::vector<UISpritePtr> out;
    if (!resources) return out;
    for (const engine::ResourceEntry& entry : resources->entries()) {
        if (entry.info.kind != engine::AssetKind::Sprite && entry.info.kind != engine::AssetKind::Atlas)
            continue;
        if (under(entry.info.path, folder)) appendSprites(entry, out);
    }
    return out;
}

// Walks the entries in the same order and with the same filter as LoadSprites, so both ways of
// searching agree on which of two equal names wins. Names are compared before decoding, which
// keeps a miss cheap.
UISpritePtr UIResourceFolders::FindSprite(const std::string& folder, const std::string& name) {
    if (!resources) return nullptr;
    for (const engine::ResourceEntry& entry : resources->entries()) {
        if (entry.info.kind != engine::AssetKind::Sprite && entry.info.kind != engine::AssetKind::Atlas)
            continue;
        if (!under(entry.info.path, folder)) continue;
        if (entry.info.kind == engine::AssetKind::Sprite) {
            if (entry.info.name != name) continue;
            if (auto texture = decode(entry)) return engine::spriteOf(std::move(texture), entry.info);
            continue; // unreadable: the folder's list would not have it either
        }
        for (const engine::SpriteRegion& r : entry.info.sprites)
            if (r.name == name) {
                if (auto texture = decode(entry)) return engine::spriteOf(std::move(texture), entry.info, &r);
                // Leaves only the region loop: an atlas that can't be decoded has no usable
                // region, so the search moves on to the next entry.
                break;
            }
    }
    return nullptr;
}

UISpritePtr UIResourceFolders::LoadSprite(const std::string& path) {
    if (!resources) return nullptr;
    const engine::ResourceEntry* entry = resources->findByPath(path, engine::AssetKind::Sprite);
    if (!entry) return nullptr;
    return engine::spriteOf(decode(*entry), entry->info);
}

// Compares and records in one step: a second call under the same engine returns false, so the
// caller must drop its caches at once on true.
bool UIResourceFolders::EngineChanged(uint32_t& loadedFor) {
    // The table serial, unlike the engine's address, is never reused by a later engine.
    engine::Engine* e = engine::Engine::current();
    // Zero stands for "no engine", which is also the starting value of Getter's loadedFor_.
    const uint32_t now = e ? e->table().serial() : 0;
    if (loadedFor == now) return false;
    loadedFor = now;
    return true;
}

// ---- Getter

void Getter::CheckEngine() {
    // Runs before a cache is read. A new cache has to be added both here and in Clear, or it would
    // keep objects of an earlier engine.
    if (UIResourceFolders::EngineChanged(loadedFor_)) {
        allPrefabs.reset();
        allSprites.reset();
        foundSprites_.clear();
        girlsAndBG.reset();
        storeSprites.reset();
    }
}

void Getter::Clear() {
    allPrefabs.reset();
    allSprites.reset();
    foundSprites_.clear();
    girlsAndBG.reset();
    storeSprites.reset();
    // Back to the starting value, so the next lookup records the current engine again.
    loadedFor_ = 0;
}

// The returned reference points into the cache and ends with Clear or a change of engine, so it
// should not be stored. The other list getters work the same way.
const std::vector<UIPrefabPtr>& Getter::AllPrefabs() {
    CheckEngine();
    if (!allPrefabs) allPrefabs = UIResourceFolders::LoadTemplates(prefabPath);
    return *allPrefabs;
}

const std::vector<UISpritePtr>& Getter::AllSprites() {
    CheckEngine();
    if (!allSprites) allSprites = UIResourceFolders::LoadSprites(spritesPath);
    return *allSprites;
}

const std::vector<UISpritePtr>& Getter::StoreSprites() {
    CheckEngine();
    if (!storeSprites) storeSprites = UIResourceFolders::LoadSprites(storeSpritesPath);
    return *storeSprites;
}

const std::vector<UISpritePtr>& Getter::GirlsAndBG() {
    CheckEngine();
    if (!girlsAndBG) girlsAndBG = UIResourceFolders::LoadSprites(girlsAndBGPath);
    return *girlsAndBG;
}

// Builds a new list on each call, but its pointers share the cached templates.
std::vector<UIPrefabPtr> Getter::AllPopUps() {
    std::vector<UIPrefabPtr> out;
    for (const UIPrefabPtr& p : AllPrefabs())
        if (p->root().getComponent<BaseUnit>()) out.push_back(p);
    return out;
}

// Roots without a Page are passed over. A miss throws here, while GetPopUpMenuPrefab answers null,
// so the choice between them depends on whether the caller can go on without the template.
const engine::Template& Getter::GetPrefab(UIUnitsNames unit) {
    for (const UIPrefabPtr& p : AllPrefabs())
        if (Page* page = p->root().getComponent<Page>(); page && page->unitName == unit) return *p;
    throw std::runtime_error("UIMenuUnits " + ToString(unit) + " not found!");
}

const engine::Template& Getter::GetPrefab(const std::string& prefabName) {
    for (const UIPrefabPtr& p : AllPrefabs())
        if (p->root().name() == prefabName) return *p;
    throw std::runtime_error("Prefab " + prefabName + " not found!");
}

const engine::Template* Getter::GetPopUpMenuPrefab(UIUnitsNames menu) {
    for (const UIPrefabPtr& p : AllPopUps())
        if (p->root().getComponent<Page>()->unitName == menu) return p.get();
    // The pointers handed out above outlive the temporary list, because the cache owns the
    // templates too.
    return nullptr;
}

UISpritePtr Getter::GetSprite(const std::string& spriteName) {
    CheckEngine();
    // One picture decoded for one name, not the whole folder.
    if (allSprites) {
        for (const UISpritePtr& s : *allSprites)
            if (s->name == spriteName) return s;
        // The full list is already loaded, so a name missing from it needs no further search.
        return nullptr;
    }
    // A miss is stored as a null entry, so asking again for an absent name does not scan the
    // folder again. `made` is true only for the first request of a name.
    auto [it, made] = foundSprites_.try_emplace(spriteName);
    if (made) it->second = UIResourceFolders::FindSprite(spritesPath, spriteName);
    return it->second;
}

// Keeps nothing, so it needs no engine check.
UISpritePtr Getter::GetSpriteByPath(const std::string& path) {
    return UIResourceFolders::LoadSprite(spritesPath + path);
}

// ---- GetResources

const engine::Template* GetResources::GetPrefabGO(const std::string& name) {
    // The same scan as Getter::GetPrefab by name, but a miss gives null instead of an exception.
    for (const UIPrefabPtr& p : Getter::AllPrefabs())
        if (p->root().name() == name) return p.get();
    return nullptr;
}
