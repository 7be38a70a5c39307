#pragma once
// The book strings of a chapter's objects, looked up once per object and kept by its place
// in the chapter's table (each table keeps its own): a reading asks for a line's texts
// every time it passes the line. They are kept for one state of the strings, named by the
// source's version; another state starts them again. An object asked for at a place that
// is not its own, or a source that cannot tell its version, is looked up every time.
#include "story/AJObj.h"
#include "story/BookObjectTexts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AJMetaCharacterData;
struct ChoiceOption;
struct ChoiceOptionScript;
class FlowTable;
class IBookStrings;

class BookTextsByPlace {
  public:
    using Texts = BookObjectTexts;

    // The texts of `object`, which sits at `place` of `table` (or NotInTable).
    Texts Of(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);

    // The speaker's display name of `object`, at `place` of `table`: `lookUp` makes it (and
    // may throw, keeping nothing) the first time.
    template <class LookUp>
    const std::string& SpeakerName(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                   const AJObj& object, LookUp&& lookUp) {
        return nameIn(speakerAt(strings, table, place, object), lookUp);
    }

    // The meta character speaking `object`, at `place` of `table`, kept for the meta's state
    // `metaVersion` (0: kept never): `lookUp` finds it the first time; none is not kept.
    template <class LookUp>
    const AJMetaCharacterData* SpeakerCharacter(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                                const AJObj& object, uint64_t metaVersion, LookUp&& lookUp) {
        return characterIn(characterAt(strings, table, place, object, metaVersion), lookUp);
    }

    // A shown line: its texts, then its speaker's name and character as SpeakerName and
    // SpeakerCharacter give them, with the strings' version asked once for all three.
    class Line {
      public:
        const Texts& texts() const { return texts_; }
        template <class LookUp> const std::string& speakerName(LookUp&& lookUp) {
            return nameIn(kept_ ? &kept_->speakers_[place_] : nullptr, lookUp);
        }
        template <class LookUp>
        const AJMetaCharacterData* speakerCharacter(uint64_t metaVersion, LookUp&& lookUp) {
            return characterIn(kept_ ? kept_->characterSlot(place_, metaVersion) : nullptr, lookUp);
        }

      private:
        friend class BookTextsByPlace;
        Line(BookTextsByPlace* kept, uint32_t place) : kept_(kept), place_(place) {}
        BookTextsByPlace* kept_; // null: nothing is kept for the line
        uint32_t place_;
        Texts texts_;
    };
    Line LineOf(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);

    // The option script read from the stage directions of `object`, at `place` of `table`.
    std::shared_ptr<const ChoiceOptionScript> OptionScript(const IBookStrings& strings, const FlowTable& table,
                                                           uint32_t place, const AJObj& object);
    // Both of a choice's option: its texts and the script read from its stage directions.
    ChoiceOption OptionOf(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);

  private:
    template <class LookUp> static const std::string& nameIn(const std::string** kept, LookUp& lookUp) {
        if (!kept) return lookUp();
        if (!*kept) *kept = &lookUp();
        return **kept;
    }
    template <class LookUp>
    static const AJMetaCharacterData* characterIn(const AJMetaCharacterData** kept, LookUp& lookUp) {
        if (!kept) return lookUp();
        if (!*kept) *kept = lookUp();
        return *kept;
    }
    static void lookUp(const IBookStrings& strings, const AJObj& object, Texts& texts);
    // The texts at `place` into `out`, kept for the place when the table keeps them (true).
    bool textsFor(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object,
                  Texts& out);
    bool keeps(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);
    const std::string** speakerAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                  const AJObj& object);

    const AJMetaCharacterData** characterAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                            const AJObj& object, uint64_t metaVersion);
    // The kept character's slot at `place`, once keeps() said yes for it; null for metaVersion 0.
    const AJMetaCharacterData** characterSlot(uint32_t place, uint64_t metaVersion);

    uint64_t version_ = 0;
    uint64_t metaVersion_ = 0;
    std::vector<Texts> texts_;                 // by place; Text null until looked up
    std::vector<const std::string*> speakers_; // by place; null until looked up
    std::vector<const AJMetaCharacterData*> characters_; // by place, for metaVersion_; null until found
    std::vector<std::shared_ptr<const ChoiceOptionScript>> scripts_; // by place; null until read
};
