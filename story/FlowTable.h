#pragma once
// The object table of one loaded chapter: the chapter's objects then the shared ones, an
// index by id, and every object's links resolved to table places. It is built once for a
// chapter's records and kept with them, so every player that loads the same records walks
// the same table instead of hashing each id again. The records never change once read
// (a change is a fresh copy), so a table built from the same records, in the same order,
// is the same table.
#include "story/AJObj.h"
#include "story/BookTextsByPlace.h"
#include "story/StoryScript.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

struct AJLinkerOutputChapterFlow;
struct AJLinkerOutputBase;

class FlowTable {
  public:
    // A place that names no object of this table.
    static constexpr uint32_t NotInTable = UINT32_MAX;
    // A link to an id the table lacks; following it throws.
    static constexpr uint32_t Unresolved = UINT32_MAX - 1;

    // What a step needs of the object at a place, so that it reads this small record
    // instead of the object: its type and its links as ranges of the table's places.
    struct Links {
        uint32_t branches = 0, branchCount = 0; // pin 0's targets
        uint32_t outputs = 0, outputCount = 0;  // a Condition's first target per output pin
        uint32_t jump = Unresolved;             // a Jump's target
        uint32_t exit = NotInTable;             // a container's first output target, left by
                                                // its last child (NotInTable: it has none)
        uint32_t parent = NotInTable;           // the container it is in (NotInTable: none)
        AJType type = NoKind;
        bool brokenBranches = false; // a pin 0 link names an id the table lacks
    };

    // The table kept with the chapter's records, built (and kept) when there is none yet
    // or it was built from other records. Throws FlowContentError for an id that appears
    // twice.
    static std::shared_ptr<const FlowTable> Of(const AJLinkerOutputChapterFlow& chapter,
                                               const AJLinkerOutputBase& base);

    size_t size() const { return objects_.size(); }
    const AJObjRef& at(uint32_t place) const { return objects_[place]; }
    // The place of the id, or NotInTable.
    uint32_t find(std::string_view id) const {
        auto it = index_.find(id);
        return it == index_.end() ? NotInTable : it->second;
    }
    // The object at `place` has the id (ids are unique in a table, so a lookup would find it there).
    bool holds(uint32_t place, std::string_view id) const {
        return place < objects_.size() && objects_[place]->Properties.Id == id;
    }
    const Links& links(uint32_t place) const { return links_[place]; }
    uint32_t place(uint32_t slot) const { return places_[slot]; }
    // The object's pin 0 targets, for an object whose links all resolved (else empty), so
    // that a step hands out the table's list instead of copying every successor.
    const std::vector<AJObjRef>& branches(uint32_t place) const { return branches_[place]; }
    // True when one of the object's pin 0 links names an id the table lacks.
    bool brokenBranches(uint32_t place) const { return links_[place].brokenBranches; }
    // Asks the memory for the objects one step from `place` leads to, and their records: the
    // next step reads them, and a reading's handlers the object, while they lie far apart.
    void prefetchSuccessors(uint32_t place) const;
    const std::vector<AJObjRef>& objects() const { return objects_; }
    // The book strings of its objects, kept with it, so that every reading of the chapter
    // finds them (filled on first use: only the game thread reads a table).
    BookTextsByPlace& texts() const { return texts_; }
    // The split statements of its instructions, kept with it in the same way.
    StatementsByPlace& statements() const { return statements_; }

  private:
    bool builtFrom(const std::vector<AJObjPtr>& chapter, const std::vector<AJObjPtr>& shared) const;
    void build(const std::vector<AJObjPtr>& chapter, const std::vector<AJObjPtr>& shared);

    // The records it was built from, held so that no other record can take their address.
    std::vector<AJObjRef> sources_;
    std::vector<AJObjRef> objects_;
    std::vector<Links> links_; // by place
    std::vector<uint32_t> places_;
    std::vector<const AJObj*> targets_; // by slot of places_: the object there, found without
                                        // reading objects_ (null: none)
    std::vector<std::vector<AJObjRef>> branches_; // by place
    std::unordered_map<std::string_view, uint32_t> index_; // views the objects' ids
    mutable BookTextsByPlace texts_;
    mutable StatementsByPlace statements_;
};
