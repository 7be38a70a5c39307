#include "engine/content/BundleRegistry.h"

namespace engine {

void BundleRegistry::put(std::string key, std::shared_ptr<Bundle> bundle) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(bundle);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(bundle));
}

std::shared_ptr<Bundle> BundleRegistry::get(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return entry.second && entry.second->isOpen() ? entry.second : nullptr;
    }
    return nullptr;
}

void BundleRegistry::release(const std::shared_ptr<Bundle>& target) {
    if (!target) return;
    std::shared_ptr<Bundle> bundle = target; // target may be the very entry erased below
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->second == bundle) {
            entries_.erase(std::next(it).base());
            break;
        }
    }
    bundle->unload();
}

void BundleRegistry::releaseAll() {
    auto entries = std::move(entries_);
    entries_.clear();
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
