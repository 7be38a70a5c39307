#pragma once
// Object descriptions (the template form of Template.h) checked and read off their JSON with
// nothing made yet. Reading them needs no engine, so it may run on any thread while the
// types are not being registered; building objects from them is the engine's part. Component
// fields stay in the JSON, which must outlive the plan.
#include "engine/base/Result.h"
#include "engine/core/RectFields.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TypeInfo;

struct ObjectPlan {
    struct Part {
        const TypeInfo* type = nullptr;
        std::optional<bool> enabled;
        std::optional<std::string> id;
        const nlohmann::json* fields = nullptr;
    };
    std::string name = "Object";
    std::optional<bool> active;
    std::optional<std::string> id;
    std::optional<RectFields> rect;
    std::vector<Part> components; // of known types only
    std::vector<ObjectPlan> children;
};

namespace detail {
// Data of the wrong shape or a duplicate id is the error (the first met, walking each tree
// in pre-order); unknown component types and rect fields of the wrong shape are warnings,
// added to `warnings` as they are met (those before an error stay).
Result<std::vector<ObjectPlan>> planObjects(const std::vector<const nlohmann::json*>& nodes,
                                            std::vector<std::string>& warnings);
} // namespace detail

} // namespace engine
