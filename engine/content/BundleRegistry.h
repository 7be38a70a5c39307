#pragma once
// The table of opened bundles by key. An entry whose bundle has been unloaded some other
// way stays in the table but reads as absent.
#include "engine/content/Bundle.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class BundleRegistry {
  public:
    // Stores the bundle under key, replacing an earlier entry with that key in its place.
    void put(std::string key, std::shared_ptr<Bundle> bundle);
    // The bundle under key while it is still open, else null.
    std::shared_ptr<Bundle> get(std::string_view key) const;
    bool isOpen(std::string_view key) const { return get(key) != nullptr; }

    // Removes the last entry (in table order) holding this bundle, then unloads it.
    // Nothing happens for null.
    void release(const std::shared_ptr<Bundle>& bundle);
    // Unloads every bundle in the table and empties it.
    void releaseAll();

    std::size_t size() const { return entries_.size(); }
    std::vector<std::string> keys() const;

  private:
    void index();

    std::vector<std::pair<std::string, std::shared_ptr<Bundle>>> entries_; // in insertion order
    std::map<std::string, std::size_t, std::less<>> places_;                // key -> place in entries_
};

} // namespace engine
