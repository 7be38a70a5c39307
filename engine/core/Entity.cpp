/*
 * Gives each registered entity a slot and a generation for weak references to resolve by, reusing
 * freed slots before the table grows.
 */
#include "engine/core/Entity.h"

namespace engine {

namespace {
uint32_t nextSerial = 1;
}

Entity::~Entity() {
    // A table that is gone (its engine was torn down first) has nothing left to invalidate.
    EntityTable* t = EntityTable::current();
    if (t && t->serial() == tableSerial_ && slot_ != UINT32_MAX) t->remove(*this);
}

EntityTable::EntityTable() : serial_(nextSerial++) {}
EntityTable::~EntityTable() = default;

void EntityTable::add(Entity& e) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    entries_[slot].entity = &e;
    e.slot_ = slot;
    e.generation_ = entries_[slot].generation;
    e.tableSerial_ = serial_;
}

void EntityTable::remove(Entity& e) {
    if (e.tableSerial_ != serial_ || e.slot_ >= entries_.size()) return;
    Entry& en = entries_[e.slot_];
    if (en.entity != &e) return;
    en.entity = nullptr;
    // A reference holding generation 1 stops matching once the slot moves to 2, even after another
    // entity takes the slot.
    ++en.generation;
    free_.push_back(e.slot_);
    e.slot_ = UINT32_MAX;
}

} // namespace engine
