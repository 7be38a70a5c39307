#pragma once
// One object of a book's exported flow with its properties, pins and connections, read
// field by field from the chapter flow and base files.
#include "story/AJType.h"

#include <memory>
#include <string>
#include <vector>

class IBookStrings;

struct AJConnection {
    std::string Label;     // not read
    std::string TargetPin; // not read
    std::string Target;    // Id of the object the connection leads to

    template <class V> void Fields(V& v) {
        v("Label", Label);
        v("TargetPin", TargetPin);
        v("Target", Target);
    }
};

struct AJPin {
    std::string Text; // not read
    std::string Id;
    std::string Owner;
    std::vector<AJConnection> Connections;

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
    std::string TechnicalName;
    std::string Id;
    std::string DisplayName;
    std::string Parent;
    std::vector<std::string> Attachments;
    AJColor Color;
    std::string Text;
    std::string ExternalId; // not read
    std::string ShortId;    // not read
    std::vector<AJPin> InputPins;
    std::vector<AJPin> OutputPins;
    std::string MenuText;
    std::string StageDirections;
    std::string Speaker;
    std::string Expression;
    std::string Target;
    std::string TargetPin; // not read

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
    std::string Type;      // the export's own type name; only in ToString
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
// not these.
using AJObjRef = std::shared_ptr<const AJObj>;
// A flow object as the content records hold it: read once and never changed afterwards, so
// copies of a record and the object tables share it. Change one through a fresh copy.
using AJObjPtr = std::shared_ptr<AJObj>;
