#pragma once
// A multicast list of handlers keyed by owner (the ticker's events, the save's currency event): an owner adds
// handlers and removes all of its own at once; raising runs over a snapshot, and a handler
// removed meanwhile (its owner stopped or gone) is skipped.
#include <functional>
#include <memory>
#include <vector>

template <class... Args> class HandlerList {
  public:
    using Handler = std::function<void(Args...)>;

    void add(const void* owner, Handler handler) {
        entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(handler), true}));
    }

    void removeAll(const void* owner) {
        std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& entry) {
            if (entry->owner != owner) return false;
            entry->active = false;
            return true;
        });
    }

    int count(const void* owner) const {
        int n = 0;
        for (const auto& entry : entries_)
            n += entry->owner == owner;
        return n;
    }
    bool empty() const { return entries_.empty(); }

    void raise(Args... args) {
        auto snapshot = entries_;
        for (const auto& entry : snapshot)
            if (entry->active) entry->handler(args...);
    }

  private:
    struct Entry {
        const void* owner;
        Handler handler;
        bool active;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};
