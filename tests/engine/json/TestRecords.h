/*
 * Supplies the JSON tests with plain structs that describe themselves: each record's Fields
 * template hands a visitor the JSON key and a mutable reference to the member, so one listing can
 * serve a visitor that reads members and one that assigns them. Records nest by value, from Flow
 * through Obj and Props down to Pin. The EnumNames specialisation at the end pairs the values of
 * one enum with their text.
 */
#pragma once
// Small records shaped like the game's save and content records, shared by the JSON tests.
#include "engine/json/Json.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace jsontest {

// The jump from 2 to 7 means a value is not its position in the name table: Jump sits at index 3
// there.
enum class Kind { FlowFragment = 0, Dialogue = 1, Entity = 2, Jump = 7 };
// Has a one-byte underlying type and, unlike Kind, gets no name table in this header.
enum class Plain : int8_t { A = 0, B = 1 };

struct Pin {
    std::string Id;
    std::vector<std::string> Connections;
    template <class V> void Fields(V& v) {
        v("Id", Id);
        v("Connections", Connections);
    }
};

struct Props {
    std::string Id;
    std::string Text;
    std::vector<Pin> OutputPins;
    template <class V> void Fields(V& v) {
        v("Id", Id);
        v("Text", Text);
        v("OutputPins", OutputPins);
    }
};

struct Obj {
    std::string Type;
    Kind EType = Kind::FlowFragment;
    Props Properties;
    template <class V> void Fields(V& v) {
        v("Type", Type);
        v("EType", EType);
        v("Properties", Properties);
    }
};

struct Flow {
    std::vector<Obj> Objects;
    template <class V> void Fields(V& v) { v("Objects", Objects); }
};

// Every member kind the reader and writer know, with non-zero creation defaults.
struct Everything {
    bool Flag = false;
    int8_t Small = 0;
    uint8_t Byte = 0;
    int32_t Int = -1;
    uint32_t UInt = 0;
    int64_t Long = 0;
    uint64_t ULong = 0;
    float Float = 0;
    double Double = 0;
    std::string Text = "default";
    Kind EnumValue = Kind::Entity;
    Plain PlainEnum = Plain::A;
    engine::DateTime When;
    engine::TimeSpan Span;
    std::optional<int> MaybeInt;
    std::optional<std::string> MaybeText;
    std::shared_ptr<Pin> SharedPin;
    // This pointer makes the whole record move-only.
    std::unique_ptr<Pin> UniquePin;
    // Starts with two elements, so a reader that appended rather than replaced would turn a
    // two-element input into four.
    std::vector<int> StartedAndFinished{0, 0};
    // Indexing this vector yields proxy objects, not bool references, so generic element code
    // can't bind a bool& to them.
    std::vector<bool> Bits;
    std::map<std::string, int> ByName;
    // JSON object keys are strings, so writing this map as an object means converting the integers
    // to text and back.
    std::map<int, std::string> ByNumber;
    std::vector<std::tuple<std::string, int, engine::DateTime>> Triples;
    Pin Nested;
    nlohmann::json Tree;
    std::vector<std::shared_ptr<Pin>> PinList;

    template <class V> void Fields(V& v) {
        v("Flag", Flag);
        v("Small", Small);
        v("Byte", Byte);
        v("Int", Int);
        v("UInt", UInt);
        v("Long", Long);
        v("ULong", ULong);
        v("Float", Float);
        v("Double", Double);
        v("Text", Text);
        v("EnumValue", EnumValue);
        v("PlainEnum", PlainEnum);
        v("When", When);
        v("Span", Span);
        v("MaybeInt", MaybeInt);
        v("MaybeText", MaybeText);
        v("SharedPin", SharedPin);
        v("UniquePin", UniquePin);
        v("StartedAndFinished", StartedAndFinished);
        v("Bits", Bits);
        v("ByName", ByName);
        v("ByNumber", ByNumber);
        v("Triples", Triples);
        v("Nested", Nested);
        v("Tree", Tree);
        v("PinList", PinList);
    }
};

} // namespace jsontest

template <> struct engine::json::EnumNames<jsontest::Kind> {
    // Each enumerator of Kind has a row; a new one needs its own row to have a name here.
    static constexpr std::pair<jsontest::Kind, std::string_view> names[] = {
        {jsontest::Kind::FlowFragment, "FlowFragment"},
        {jsontest::Kind::Dialogue, "Dialogue"},
        {jsontest::Kind::Entity, "Entity"},
        {jsontest::Kind::Jump, "Jump"},
    };
};
