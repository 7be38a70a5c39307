#pragma once
// Flow objects written in code for the flow player and script tests: each builder gives one
// object of the export shape with its pins already connected.
#include "story/AJLinkerMeta.h"
#include "story/AJObj.h"

#include <cstring>
#include <memory_resource>
#include <span>
#include <string>
#include <vector>

namespace flowtest {

// The texts and lists of objects built here are kept for the whole test run, as a file's
// storage keeps those of the objects read from it.
inline std::pmr::memory_resource& builtStorage() {
    static std::pmr::monotonic_buffer_resource storage;
    return storage;
}

inline FlowText keep(std::string_view text) {
    char* kept = static_cast<char*>(builtStorage().allocate(text.size() + 1, 1));
    std::memcpy(kept, text.data(), text.size());
    return std::string_view(kept, text.size());
}

template <class E> std::span<const E> keepList(const std::vector<E>& items) {
    E* kept = static_cast<E*>(builtStorage().allocate(sizeof(E) * (items.size() + 1), alignof(E)));
    std::copy(items.begin(), items.end(), kept);
    return {kept, items.size()};
}

inline AJPin pin(const std::string& owner, const std::vector<std::string>& targets) {
    AJPin p;
    p.Id = keep(owner + "_pin");
    p.Owner = keep(owner);
    std::vector<AJConnection> connections;
    for (const auto& target : targets)
        connections.push_back({"", "", keep(target)});
    p.Connections = keepList(connections);
    return p;
}

inline AJObj object(AJType type, const std::string& id, const std::string& parent) {
    AJObj o;
    o.EType = type;
    o.Type = keep("T" + std::to_string(static_cast<int>(type)));
    o.Properties.Id = keep(id);
    o.Properties.TechnicalName = keep("tech_" + id);
    o.Properties.Parent = keep(parent);
    return o;
}

// A container goes into `inner` through input pin 0 and on to `next` through output pin 0.
inline AJObj container(AJType type, const std::string& id, const std::string& parent,
                       const std::vector<std::string>& inner, const std::vector<std::string>& next = {}) {
    AJObj o = object(type, id, parent);
    o.Properties.InputPins = keepList(std::vector{pin(id, inner)});
    if (!next.empty()) o.Properties.OutputPins = keepList(std::vector{pin(id, next)});
    return o;
}

inline AJObj fragment(const std::string& id, const std::string& parent,
                      const std::vector<std::string>& next) {
    AJObj o = object(AJType::DialogueFragment, id, parent);
    o.Properties.OutputPins = keepList(std::vector{pin(id, next)});
    return o;
}

inline AJObj instruction(const std::string& id, const std::string& parent, const std::string& expression,
                         const std::vector<std::string>& next) {
    AJObj o = fragment(id, parent, next);
    o.EType = AJType::Instruction;
    o.Properties.Expression = keep(expression);
    return o;
}

inline AJObj condition(const std::string& id, const std::string& parent, const std::string& expression,
                       const std::string& onTrue, const std::string& onFalse) {
    AJObj o = object(AJType::Condition, id, parent);
    o.Properties.Expression = keep(expression);
    o.Properties.OutputPins = keepList(std::vector{pin(id, {onTrue}), pin(id, {onFalse})});
    return o;
}

inline AJObj jump(const std::string& id, const std::string& parent, const std::string& target) {
    AJObj o = object(AJType::Jump, id, parent);
    o.Properties.Target = keep(target);
    return o;
}

// A character of the book's meta, by its id and its name in the atlas.
inline AJMetaCharacterData metaCharacter(std::string aid, std::string atlas) {
    AJMetaCharacterData c;
    c.AID = std::move(aid);
    c.BaseNameInAtlas = std::move(atlas);
    return c;
}

} // namespace flowtest
