#pragma once
// A serialized reference to an asset (a sprite, font, clip, text asset): a kind and a path
// or name. The core keeps it as text; the content module installs the resolver that turns it
// into the loaded asset. Assets are shared, never copied, by instantiate.
#include <memory>
#include <string>

namespace engine {

struct AssetRef {
    std::string kind; // "sprite", "font", "audio", "text", ... as the content module names them
    std::string path;

    bool empty() const { return path.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

    // The asset through the current engine's resolver (null when empty, unresolved or no
    // resolver is installed). The resolver decides the asset's type for each kind.
    std::shared_ptr<void> resolveAny() const;
    template <class T> std::shared_ptr<T> resolve() const {
        return std::static_pointer_cast<T>(resolveAny());
    }
};

} // namespace engine
