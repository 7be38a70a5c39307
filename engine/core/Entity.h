#pragma once
// The base of everything a weak reference can point to (objects and components), and the
// table of slots and generations that weak references resolve through. One table belongs
// to each Engine; the current engine's table is the one references read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Engine;

class Entity {
  public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

  private:
    friend class EntityTable;
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
    uint32_t tableSerial_ = 0;
};

class EntityTable {
  public:
    EntityTable();
    ~EntityTable();
    EntityTable(const EntityTable&) = delete;
    EntityTable& operator=(const EntityTable&) = delete;

    void add(Entity& e);
    // Invalidates every reference to `e`; its slot may be reused later.
    void remove(Entity& e);
    Entity* resolve(uint32_t slot, uint32_t generation, uint32_t serial) const {
        if (serial != serial_ || slot >= entries_.size()) return nullptr;
        const Entry& en = entries_[slot];
        return en.generation == generation ? en.entity : nullptr;
    }
    uint32_t serial() const { return serial_; }
    size_t liveCount() const { return entries_.size() - free_.size(); }

    // The table of the current engine (null when there is none).
    static EntityTable* current();

  private:
    friend class Engine;
    struct Entry {
        Entity* entity = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint32_t serial_;
};

namespace detail {
inline EntityTable*& currentTableSlot() {
    static EntityTable* table = nullptr;
    return table;
}
inline Entity* resolveEntity(uint32_t slot, uint32_t generation, uint32_t serial) {
    EntityTable* t = currentTableSlot();
    return t ? t->resolve(slot, generation, serial) : nullptr;
}
} // namespace detail

inline EntityTable* EntityTable::current() {
    return detail::currentTableSlot();
}

} // namespace engine
