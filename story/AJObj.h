#pragma once
// One object of a book's exported flow with its properties, pins and connections, read
// field by field from the chapter flow and base files.
//
// A file's records own their texts and lists together: they are views into the storage the
// file was read into (ReadChapterFlow, ReadBookBase), which every object read from it
// co-owns, so loading a chapter makes a few large allocations and dropping it frees them at
// once. A text kept beyond the object that holds it is copied (std::string(text)).
#include "story/AJType.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

class IBookStrings;

// A text of a flow record: a view into storage that outlives the record (its file's
// storage, or a literal). Never made from a std::string, which would leave it dangling.
struct FlowText : std::string_view {
    using std::string_view::string_view;
    constexpr FlowText(std::string_view text) : std::string_view(text) {}
    FlowText(const std::string&) = delete;
};

struct AJConnection {
    FlowText Label;     // not read
    FlowText TargetPin; // not read
    FlowText Target;    // Id of the object the connection leads to

    template <class V> void Fields(V& v) {
        v("Label", Label);
        v("TargetPin", TargetPin);
        v("Target", Target);
    }
};

struct AJPin {
    FlowText Text; // not read
    FlowText Id;
    FlowText Owner;
    std::span<const AJConnection> Connections;

    template <class V> void Fields(V& v) {
        v("Text", Text);
        v("Id", Id);
        v("Owner", Owner);
        v("Connections", Connections);
    }
};

// Four floats in 0..1; on a dialogue fragment it encodes the speaker's emotion.
struct AJColor {
    float r = 0, g = 0, b = 0, a = 0;

    template <class V> void Fields(V& v) {
        v("r", r);
        v("g", g);
        v("b", b);
        v("a", a);
    }
};

struct AJObjProps {
    FlowText TechnicalName;
    FlowText Id;
    FlowText DisplayName;
    FlowText Parent;
    std::span<const FlowText> Attachments;
    AJColor Color;
    FlowText Text;
    FlowText ExternalId; // not read
    FlowText ShortId;    // not read
    std::span<const AJPin> InputPins;
    std::span<const AJPin> OutputPins;
    FlowText MenuText;
    FlowText StageDirections;
    FlowText Speaker;
    FlowText Expression;
    FlowText Target;
    FlowText TargetPin; // not read

    // The book string of "MenuText".
    std::string MenuTextLocalize(const IBookStrings& strings) const;

    template <class V> void Fields(V& v) {
        v("TechnicalName", TechnicalName);
        v("Id", Id);
        v("DisplayName", DisplayName);
        v("Parent", Parent);
        v("Attachments", Attachments);
        v("Color", Color);
        v("Text", Text);
        v("ExternalId", ExternalId);
        v("ShortId", ShortId);
        v("InputPins", InputPins);
        v("OutputPins", OutputPins);
        v("MenuText", MenuText);
        v("StageDirections", StageDirections);
        v("Speaker", Speaker);
        v("Expression", Expression);
        v("Target", Target);
        v("TargetPin", TargetPin);
    }
};

struct AJObj {
    FlowText Type;         // the export's own type name; only in ToString
    AJType EType = NoKind; // until read or set
    AJObjProps Properties;

    // Id, a blank, DisplayName, a blank, Type.
    std::string ToString() const;

    template <class V> void Fields(V& v) {
        v("Type", Type);
        v("EType", EType);
        v("Properties", Properties);
    }
};

// Flow objects are shared between the content records, the object table, the current object
// and the branch lists handed to the book controller; a chapter reload replaces the table,
// not these. Each pointer keeps its object's storage alive; a copy of an object made by hand
// must keep its source's pointer with it.
using AJObjRef = std::shared_ptr<const AJObj>;
// A flow object as the content records hold it: read once and never changed afterwards, so
// copies of a record and the object tables share it. Change one through a fresh copy.
using AJObjPtr = std::shared_ptr<AJObj>;
