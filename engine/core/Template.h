#pragma once
// Templates: object trees as data, never live (their components never awake), copied into
// the scenes by instantiate. The same JSON form describes the roots of a scene (Scene.h) and
// is what dumpTree writes:
//
//   { "name": "Card", "active": true, "id": "card",
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "localZ": 0,
//               "rotationZ": 0, "localScale": [1, 1, 1] },
//     "components": [ { "type": "Button", "enabled": true, "id": "button",
//                       "fields": { "onClick": [ { "target": "#root", "method": "Open" } ] } } ],
//     "children": [ ... ] }
//
// Every key may be left out (defaults: name "Object", active, the RectFields defaults, no
// components or children; a component enabled, its fields at their defaults). Component
// types are looked up by registered name; an unknown type is skipped with a warning.
// Reference fields hold text:
//   "#id"            the object or component with that "id" anywhere in the same file
//   "/" , "/A/B"     the root, or a path below it (first match, as findPath)
//   "/A/B:Type"      the first component of that type (or derived) on that object;
//   "/A/B:Type[1]"   the second one
//   "~Root/A:Type"   an object or component of the loaded scenes, found from a root by name
//   null             no reference
// (In a scene file "/" paths start with a root's name: "/Canvas/Panel".) dumpTree writes
// references in the path forms, so its output loads back as a template.
#include "engine/base/Result.h"
#include "engine/core/Object.h"
#include "engine/core/TemplatePlan.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template {
  public:
    // Data of the wrong shape is an error; unknown component types and unresolved
    // references are warnings (logged, and kept in warnings()).
    static Result<Template> fromJson(const nlohmann::json& data);
    // fromJson in two steps: the data checked and read, on any thread (see TemplatePlan.h;
    // the JSON must outlive the plan), then the objects made in the current engine. Without
    // an engine that is the error, before any of the plan's.
    class Plan {
        friend class Template;
        ObjectPlan root_;
        std::vector<std::string> warnings_;
    };
    static Result<Plan> plan(const nlohmann::json& data);
    static Result<Template> build(Result<Plan> planned);
    static Result<Template> parse(std::string_view text);
    // An empty template to build in code: Engine::createObject(name, &root()) and
    // instantiate(x, &root()) add to it without running any hook.
    static Template create(std::string rootName);

    Template(Template&&) noexcept = default;
    Template& operator=(Template&&) noexcept = default;
    ~Template();

    Object& root() const { return *root_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    Template(std::unique_ptr<Object> root, std::vector<std::string> warnings);
    std::unique_ptr<Object> root_;
    std::vector<std::string> warnings_;
};

// A deep copy of `source` (a template or a live object): objects, components and their
// serialized field values, in the same order, with references into the source subtree
// remapped to the copy and references outside it kept. The copy is the last child of
// `parent` (or a root of the active scene), its root named "<name>(Clone)", its local fields
// as in the source. When the copy is active in the hierarchy, awake and on-enable run for it
// in pre-order before this returns; starts follow at the next start step. Fields outside the
// registered lists are not copied, nor are listeners added by code. Components of
// unregistered types are skipped with a logged error.
Object& instantiate(const Object& source, Object* parent = nullptr);
Object& instantiate(const Template& source, Object* parent = nullptr);

// The subtree as data in the template form (paths for references), plus whatever the
// engine's dump hooks add per object.
nlohmann::json dumpTree(const Object& root);

namespace detail {
// The planned objects made as detached trees (using the plans up), their fields read with
// references resolved across all of them; the fields' warnings are added.
std::vector<std::unique_ptr<Object>> buildObjects(Engine& engine, std::vector<ObjectPlan>& plans, bool asTemplate,
                                                  bool rootRelative, std::vector<std::string>& warnings);
// planObjects then buildObjects: the objects of `nodes` (each an object description) as
// detached trees. rootRelative: "/" paths start at the single root.
Result<std::vector<std::unique_ptr<Object>>> loadObjects(Engine& engine,
                                                         const std::vector<const nlohmann::json*>& nodes,
                                                         bool asTemplate, bool rootRelative,
                                                         std::vector<std::string>& warnings);
} // namespace detail

} // namespace engine
