#pragma once
// Flow objects written in code for the flow player and script tests: each builder gives one
// object of the export shape with its pins already connected.
#include "story/AJObj.h"

#include <string>
#include <vector>

namespace flowtest {

inline AJPin pin(const std::string& owner, const std::vector<std::string>& targets) {
    AJPin p;
    p.Id = owner + "_pin";
    p.Owner = owner;
    for (const auto& target : targets)
        p.Connections.push_back({"", "", target});
    return p;
}

inline AJObj object(AJType type, const std::string& id, const std::string& parent) {
    AJObj o;
    o.EType = type;
    o.Type = "T" + std::to_string(static_cast<int>(type));
    o.Properties.Id = id;
    o.Properties.TechnicalName = "tech_" + id;
    o.Properties.Parent = parent;
    return o;
}

// A container goes into `inner` through input pin 0 and on to `next` through output pin 0.
inline AJObj container(AJType type, const std::string& id, const std::string& parent,
                       const std::vector<std::string>& inner, const std::vector<std::string>& next = {}) {
    AJObj o = object(type, id, parent);
    o.Properties.InputPins.push_back(pin(id, inner));
    if (!next.empty()) o.Properties.OutputPins.push_back(pin(id, next));
    return o;
}

inline AJObj fragment(const std::string& id, const std::string& parent,
                      const std::vector<std::string>& next) {
    AJObj o = object(AJType::DialogueFragment, id, parent);
    o.Properties.OutputPins.push_back(pin(id, next));
    return o;
}

inline AJObj instruction(const std::string& id, const std::string& parent, const std::string& expression,
                         const std::vector<std::string>& next) {
    AJObj o = fragment(id, parent, next);
    o.EType = AJType::Instruction;
    o.Properties.Expression = expression;
    return o;
}

inline AJObj condition(const std::string& id, const std::string& parent, const std::string& expression,
                       const std::string& onTrue, const std::string& onFalse) {
    AJObj o = object(AJType::Condition, id, parent);
    o.Properties.Expression = expression;
    o.Properties.OutputPins.push_back(pin(id, {onTrue}));
    o.Properties.OutputPins.push_back(pin(id, {onFalse}));
    return o;
}

inline AJObj jump(const std::string& id, const std::string& parent, const std::string& target) {
    AJObj o = object(AJType::Jump, id, parent);
    o.Properties.Target = target;
    return o;
}

} // namespace flowtest
