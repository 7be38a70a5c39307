/*
 * Collects changed objects between two records of the layout sizes and walks just their subtrees.
 * note() gathers them, visit() reads the notes without clearing them, and recorded() then turns
 * them into the baseline that keptItsSize() compares with. Calling recorded() before visit() would
 * lose the pending changes.
 */
#include "engine/ui/ChangedSubtrees.h"

namespace engine {

namespace {
// Past this many, the whole tree is walked: no cheaper, and the notes stop growing.
constexpr size_t kMaxNoted = 1024;
} // namespace

void ChangedSubtrees::note(Object& o, bool rectOnly) {
    if (everything_ || !o.activeInHierarchy()) return;
    if (noted_.size() >= kMaxNoted) return noteEverything();
    auto [it, added] = noted_.try_emplace(&o, Noted{Ref<Object>(o), rectOnly});
    if (added) return;
    // The address can be reused after an object dies; the stale note is then replaced, not merged
    // with the new object's.
    if (it->second.ref.get() != &o)
        it->second = {Ref<Object>(o), rectOnly};
    else
        it->second.rectOnly = it->second.rectOnly && rectOnly;
}

void ChangedSubtrees::noteEverything() {
    everything_ = true;
    noted_.clear();
}

void ChangedSubtrees::recorded() {
    recorded_.clear();
    if (!everything_)
        for (const auto& [at, n] : noted_)
            if (n.ref.get() == at) {
                const RectFields& f = at->rect();
                recorded_.emplace(at, SizeFields{n.ref, f.anchorMin, f.anchorMax, f.sizeDelta});
            }
    everything_ = false;
    noted_.clear();
}

bool ChangedSubtrees::keptItsSize(const Object& o) const {
    auto it = recorded_.find(&o);
    // Without a baseline the size counts as changed, so an object's first move after a full walk
    // still visits its subtree.
    if (it == recorded_.end() || it->second.ref.get() != &o) return false;
    const RectFields& f = o.rect();
    return f.anchorMin == it->second.anchorMin && f.anchorMax == it->second.anchorMax &&
           f.sizeDelta == it->second.sizeDelta;
}

void ChangedSubtrees::visit(Engine& engine, const std::function<void(Object&, const Rect&)>& fn) const {
    if (everything_) return visitLiveWithParentRects(engine, fn);
    std::unordered_map<const Object*, WalkPart> parts;
    for (const auto& [at, n] : noted_)
        if (n.ref.get() == at && !(n.rectOnly && keptItsSize(*at))) parts[at] = WalkPart::Whole;
    if (parts.empty()) return;
    // The walk goes down from the roots through every ancestor of a changed part.
    std::vector<const Object*> changed;
    changed.reserve(parts.size());
    for (const auto& [at, part] : parts)
        changed.push_back(at);
    // Iterates over a copy because adding ancestors to the map can rehash it.
    for (const Object* at : changed)
        for (const Object* p = at->parent(); p; p = p->parent()) {
            auto [it, added] = parts.try_emplace(p, WalkPart::Through);
            // An ancestor already marked Through has its own ancestors marked too. One marked
            // Whole may not, so the climb goes on past it, and try_emplace leaves its mark alone.
            if (!added && it->second == WalkPart::Through) break;
        }
    visitLiveWithParentRects(
        engine,
        [&](const Object& o) {
            auto it = parts.find(&o);
            return it == parts.end() ? WalkPart::Skip : it->second;
        },
        fn);
}

} // namespace engine
