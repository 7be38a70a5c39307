/*
 * Keeps bundles in a vector in insertion order, with a map from key to vector position for lookup.
 * The two must change together: adding appends to both, and removing one entry shifts the later
 * ones, so the map is rebuilt.
 */
#include "engine/content/BundleRegistry.h"

namespace engine {

// A replaced bundle is not unloaded here; the table just lets go of its reference.
void BundleRegistry::put(std::string key, std::shared_ptr<Bundle> bundle) {
    if (auto place = places_.find(key); place != places_.end()) {
        entries_[place->second].second = std::move(bundle);
        return;
    }
    // The key is copied into the map before the next line moves it away.
    places_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(bundle));
}

std::shared_ptr<Bundle> BundleRegistry::get(std::string_view key) const {
    auto place = places_.find(key);
    if (place == places_.end()) return nullptr;
    const auto& bundle = entries_[place->second].second;
    return bundle && bundle->isOpen() ? bundle : nullptr;
}

void BundleRegistry::index() {
    places_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        places_.emplace(entries_[i].first, i);
}

void BundleRegistry::release(const std::shared_ptr<Bundle>& target) {
    if (!target) return;
    std::shared_ptr<Bundle> bundle = target; // target may be the very entry erased below
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->second == bundle) {
            // A reverse iterator's base() lies one element further on, so next(it).base() is the
            // element itself.
            entries_.erase(std::next(it).base());
            index();
            break;
        }
    }
    // Reached even when the table did not hold the bundle.
    bundle->unload();
}

void BundleRegistry::releaseAll() {
    auto entries = std::move(entries_);
    entries_.clear();
    places_.clear();
    for (auto& entry : entries) {
        if (entry.second) entry.second->unload();
    }
}

std::vector<std::string> BundleRegistry::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : entries_)
        out.push_back(entry.first);
    return out;
}

} // namespace engine
