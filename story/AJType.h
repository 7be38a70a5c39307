#pragma once
// The kinds of flow object of a book's exported flow; "EType" is read as a number or a name.
#include "engine/json/Json.h"

#include <string_view>
#include <utility>

enum class AJType {
    FlowFragment = 0,
    Dialogue = 1,
    Entity = 2,
    Location = 3,
    DialogueFragment = 4,
    Instruction = 5,
    Condition = 6,
    Jump = 7,
    Other = 8,
};

template <> struct engine::json::EnumNames<AJType> {
    static constexpr std::pair<AJType, std::string_view> names[] = {
        {AJType::FlowFragment, "FlowFragment"},
        {AJType::Dialogue, "Dialogue"},
        {AJType::Entity, "Entity"},
        {AJType::Location, "Location"},
        {AJType::DialogueFragment, "DialogueFragment"},
        {AJType::Instruction, "Instruction"},
        {AJType::Condition, "Condition"},
        {AJType::Jump, "Jump"},
        {AJType::Other, "Other"},
    };
};

// What an object read without "EType" holds: no kind at all. The flow reader refuses such an
// object rather than guess one.
inline constexpr AJType NoKind = static_cast<AJType>(-1);

inline bool IsKnownKind(AJType type) {
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(AJType::FlowFragment) && value <= static_cast<int>(AJType::Other);
}

// A container's successors are its first inner objects (input pin 0), not its output.
inline bool IsContainer(AJType type) {
    return type == AJType::FlowFragment || type == AJType::Dialogue;
}
