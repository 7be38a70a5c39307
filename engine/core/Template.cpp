/*
 * Turns JSON object descriptions into object trees, copies existing trees, and writes trees back
 * as JSON. Loading has three passes: Planner checks the whole description without creating
 * objects, Builder makes detached objects and components from the plans, and only then are fields
 * read, so a reference can point anywhere in the batch. Plans keep pointers into the JSON, which
 * must therefore outlive the build. Copying follows the same order, structure first and fields
 * second, with Remap redirecting references from source to copy. Dumping uses the same keys as
 * Planner and writes references as path text.
 */
#include "engine/core/Template.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

#include <map>
#include <set>
#include <unordered_map>

namespace engine {

using nlohmann::json;

namespace {

// A read context in which every reference comes out null. Planner reads rects with it unchanged,
// while Builder overrides resolveRef. Messages go straight into the caller's vector, which must
// outlive the context.
class Warnings : public FieldReadContext {
  public:
    explicit Warnings(std::vector<std::string>& out) : out_(out) {}
    Entity* resolveRef(const std::string&) override { return nullptr; }
    void warn(const std::string& m) override { out_.push_back(m); }

  protected:
    std::vector<std::string>& out_;
};

// "Type" or "Type[2]" -> the component of that type (or derived) with that index on `o`.
Entity* componentBySpec(const Object& o, std::string_view spec) {
    // A plain type name means index 0. "Image[1]" is cut into "Image" and 1; atoi stops at the
    // closing bracket.
    size_t index = 0;
    if (size_t br = spec.find('['); br != std::string_view::npos && spec.back() == ']') {
        index = static_cast<size_t>(std::atoi(std::string(spec.substr(br + 1)).c_str()));
        spec = spec.substr(0, br);
    }
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        // The short circuit lowers index only for components of the right type, so index 1 passes
        // over the first match and returns the second.
        if (isComponentOfType(*c, spec) && index-- == 0) return c;
    }
    return nullptr;
}

// Splits "A/B:Type" into the object path and the component part (empty for an object).
std::pair<std::string_view, std::string_view> splitRef(std::string_view text) {
    size_t slash = text.rfind('/');
    // The colon is searched from the last slash on, so one in an earlier name stays in the path:
    // "A:x/B:Image" splits into "A:x/B" and "Image".
    size_t colon = text.find(':', slash == std::string_view::npos ? 0 : slash);
    if (colon == std::string_view::npos) return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Last step of the path forms in resolveRef: an object that was not found stays null, and an empty
// component part means the object itself.
Entity* finish(Object* o, std::string_view component) {
    if (!o) return nullptr;
    return component.empty() ? static_cast<Entity*>(o) : componentBySpec(*o, component);
}

// Checks and reads object descriptions without making anything; the order of its checks is
// the order in which faults are reported.
class Planner : public Warnings {
  public:
    using Warnings::Warnings;

    // Works depth first and gives up on the whole tree at the first fault. An unknown component
    // type or a badly shaped rect field only adds a warning, and loading goes on.
    Result<ObjectPlan> plan(const json& node) {
        if (!node.is_object()) return fail("an object description must be a JSON object");
        ObjectPlan p;
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string()) return fail("\"name\" must be text");
            p.name = it->get<std::string>();
        }
        const std::string& name = p.name;
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) return fail("\"active\" of '" + name + "' must be true or false");
            p.active = it->get<bool>();
        }
        if (auto r = readId(node, p.id); !r) return fail(r.error());
        if (auto it = node.find("rect"); it != node.end()) {
            if (!it->is_object()) return fail("\"rect\" of '" + name + "' must be an object");
            readRect(*it, p.rect.emplace());
        }
        if (auto it = node.find("components"); it != node.end() && !it->is_null()) {
            if (!it->is_array()) return fail("\"components\" of '" + name + "' must be a list");
            for (const json& c : *it) {
                auto type = c.is_object() ? c.find("type") : c.end();
                if (!c.is_object() || type == c.end() || !type->is_string())
                    return fail("a component of '" + name + "' has no \"type\"");
                const std::string& typeName = type->get_ref<const std::string&>();
                const TypeInfo* info = TypeRegistry::instance().find(typeName);
                if (!info || !info->create) {
                    warn("unknown component type \"" + typeName + "\" on '" + name + "' skipped");
                    // The part is dropped before its id is read, so that id is not claimed and its
                    // fields are not checked.
                    continue;
                }
                ObjectPlan::Part& part = p.components.emplace_back();
                part.type = info;
                // Unlike "active", a value that is not a boolean is ignored here, and the
                // component keeps the enabled state it was created with.
                if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) part.enabled = e->get<bool>();
                if (auto r = readId(c, part.id); !r) return fail(r.error());
                if (auto f = c.find("fields"); f != c.end()) {
                    if (!f->is_object())
                        return fail("\"fields\" of " + typeName + " on '" + name + "' must be an object");
                    // Points into the caller's JSON instead of copying it, so the JSON must stay
                    // alive and unchanged until Builder::readFields has run.
                    part.fields = &*f;
                }
            }
        }
        if (auto it = node.find("children"); it != node.end() && !it->is_null()) {
            if (!it->is_array()) return fail("\"children\" of '" + name + "' must be a list");
            p.children.reserve(it->size());
            for (const json& c : *it) {
                auto child = plan(c);
                if (!child) return fail(child.error());
                p.children.push_back(std::move(*child));
            }
        }
        return p;
    }

  private:
    // A missing or null id is fine and leaves the optional empty. ids_ lives as long as the
    // planner, so a text may be used once across all objects and components of all nodes it plans.
    Result<void> readId(const json& node, std::optional<std::string>& id) {
        auto it = node.find("id");
        if (it == node.end() || it->is_null()) return {};
        if (!it->is_string()) return fail("an \"id\" must be text");
        const std::string& text = it->get_ref<const std::string&>();
        if (!ids_.insert(text).second) return fail("duplicate id \"" + text + "\"");
        id = text;
        return {};
    }
    // Each key is optional: a missing one leaves the default of RectFields in place, and a bad one
    // gives a warning instead of a fault.
    void readRect(const json& j, RectFields& r) {
        auto get = [&](const char* key, auto& field) {
            if (auto it = j.find(key); it != j.end() && !fieldio::read(*it, field, *this))
                warn(std::string("rect field \"") + key + "\" has the wrong shape");
        };
        get("anchorMin", r.anchorMin);
        get("anchorMax", r.anchorMax);
        get("pivot", r.pivot);
        get("anchoredPosition", r.anchoredPosition);
        get("sizeDelta", r.sizeDelta);
        get("localZ", r.localZ);
        get("rotationZ", r.rotationZ);
        get("localScale", r.localScale);
    }

    std::set<std::string> ids_;
};

// Makes planned objects as detached trees, then reads every component's fields with
// references resolved across all of them.
class Builder : public Warnings {
  public:
    Builder(Engine& engine, bool asTemplate, bool rootRelative, std::vector<std::string>& warnings)
        : Warnings(warnings), engine_(engine), asTemplate_(asTemplate), rootRelative_(rootRelative) {}

    // Moves names and ids out of the plan, so a plan can be built only once. Only the top object
    // gets the template flag; the objects below it are made as ordinary ones.
    std::unique_ptr<Object> build(ObjectPlan& p, bool top) {
        std::unique_ptr<Object> o = engine_.newDetachedObject(std::move(p.name), asTemplate_ && top);
        Object* raw = o.get();
        if (p.active) o->setActive(*p.active); // detached, so no hooks run
        // Planner has already refused duplicate ids, so emplace cannot meet an existing key here.
        if (p.id) ids_.emplace(std::move(*p.id), raw);
        if (p.rect) o->setRect(*p.rect);
        for (ObjectPlan::Part& part : p.components) {
            Component& added = o->addComponent(part.type->create());
            if (part.enabled) added.setEnabled(*part.enabled);
            if (part.id) ids_.emplace(std::move(*part.id), &added);
            // Fields are only queued here, because they may refer to objects that are not built
            // yet.
            if (part.fields) fields_.push_back({&added, part.fields});
        }
        for (ObjectPlan& child : p.children)
            engine_.attach(build(child, false), raw);
        return o;
    }

    // Call once, after the last build. tops_ has to be set before the first read, since resolveRef
    // searches it for "/" paths.
    void readFields(const std::vector<Object*>& tops) {
        tops_ = tops;
        for (auto& [c, fields] : fields_)
            c->type()->read(*c, *fields, *this);
    }

    // Understands "#id" for this batch, "/path" inside the trees being built and "~path" among the
    // engine's current roots; a path may end in ":Type" or ":Type[n]". Other text, and a target
    // that is not found, gives null without a warning from here.
    Entity* resolveRef(const std::string& text) override {
        if (text.empty()) return nullptr;
        if (text[0] == '#') {
            auto it = ids_.find(std::string_view(text).substr(1));
            return it == ids_.end() ? nullptr : it->second;
        }
        std::string_view body(text);
        bool outside = body[0] == '~';
        if (!outside && body[0] != '/') return nullptr;
        body.remove_prefix(1);
        auto [path, component] = splitRef(body);
        if (outside) {
            size_t slash = path.find('/');
            // Without a slash, substr(0, npos) takes the whole path as the root name and rest
            // stays empty.
            std::string_view rootName = path.substr(0, slash);
            std::string_view rest =
                slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            for (Object* r : engine_.roots())
                if (r->name() == rootName) return finish(r->findPath(rest), component);
            return nullptr;
        }
        // Here the path starts below the single root, whose name is left out: "/Panel:Image" looks
        // for "Panel" under tops_[0].
        if (rootRelative_) return tops_.empty() ? nullptr : finish(tops_[0]->findPath(path), component);
        // Here the path starts with a root's name: "/Canvas/Panel:Image" has become path
        // "Canvas/Panel", which splits into root "Canvas" and rest "Panel".
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Object* r : tops_)
            if (r->name() == rootName) return finish(r->findPath(rest), component);
        return nullptr;
    }

  private:
    Engine& engine_;
    bool asTemplate_;
    bool rootRelative_;
    // The transparent comparator lets resolveRef look up a string_view without building a string.
    std::map<std::string, Entity*, std::less<>> ids_;
    std::vector<std::pair<Component*, const json*>> fields_;
    std::vector<Object*> tops_;
};

} // namespace

namespace {

// Reference text for dumps: paths inside the dumped tree, "~" paths outside it.
class Describer : public FieldWriteContext {
  public:
    explicit Describer(const Object& root) : root_(root) {}
    json describeRef(const Entity* target) override {
        if (!target) return nullptr;
        const Object* o = dynamic_cast<const Object*>(target);
        const Component* c = o ? nullptr : dynamic_cast<const Component*>(target);
        if (c) o = &c->object();
        if (!o) return nullptr;
        std::string text;
        if (o->isChildOf(root_)) {
            std::string rel;
            // Climbs from the target to the dumped root and puts each name in front: for Icon
            // under Panel this gives "/Icon", then "/Panel/Icon". The root's own name is left out,
            // as the root-relative form of resolveRef expects.
            for (const Object* x = o; x != &root_; x = x->parent())
                rel = "/" + x->name() + rel;
            text = rel.empty() ? "/" : rel;
        } else {
            text = "~" + o->path();
        }
        if (c) {
            std::string type = c->typeName();
            // Counts the earlier matches with the same test and order as componentBySpec, so the
            // suffix leads back to this component. A second Image is written as ":Image[1]"; the
            // first gets no suffix.
            size_t index = 0;
            for (size_t i = 0; i < o->componentCount() && o->component(i) != c; ++i)
                if (isComponentOfType(*o->component(i), type)) ++index;
            text += ":" + type;
            if (index > 0) text += "[" + std::to_string(index) + "]";
        }
        return text;
    }

  private:
    const Object& root_;
};

// The keys must match those in Planner::readRect, or a dumped rect would not read back in full.
json writeRect(const RectFields& r, FieldWriteContext& ctx) {
    json j = json::object();
    j["anchorMin"] = fieldio::write(r.anchorMin, ctx);
    j["anchorMax"] = fieldio::write(r.anchorMax, ctx);
    j["pivot"] = fieldio::write(r.pivot, ctx);
    j["anchoredPosition"] = fieldio::write(r.anchoredPosition, ctx);
    j["sizeDelta"] = fieldio::write(r.sizeDelta, ctx);
    j["localZ"] = fieldio::write(r.localZ, ctx);
    j["rotationZ"] = fieldio::write(r.rotationZ, ctx);
    j["localScale"] = fieldio::write(r.localScale, ctx);
    return j;
}

// Writes the keys that Planner::plan reads, but no ids, since references are dumped as paths.
json dumpObject(const Object& o, Describer& d) {
    json j = json::object();
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["rect"] = writeRect(o.rect(), d);
    json comps = json::array();
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = *o.component(i);
        json cj = json::object();
        cj["type"] = c.typeName();
        cj["enabled"] = c.enabled();
        // A component without type information is listed without "fields", because nothing knows
        // how to write them.
        if (const TypeInfo* t = c.type()) cj["fields"] = t->write(c, d);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    json children = json::array();
    for (size_t i = 0; i < o.childCount(); ++i)
        children.push_back(dumpObject(*o.child(i), d));
    j["children"] = std::move(children);
    // Runs after the children are in place, so a hook gets the finished JSON of this object and
    // may change it. Hooks for children have run before those of their parent.
    o.engine().runDumpHooks(o, j);
    return j;
}

class Remap : public FieldRemap {
  public:
    // An entity that was not copied is returned as it is, so a reference leading out of the source
    // tree still points at the same target, and null stays null.
    Entity* map(Entity* e) override {
        auto it = map_.find(e);
        return it == map_.end() ? e : it->second;
    }
    std::unordered_map<Entity*, Entity*> map_;
    // Source and copy of each copied component, in copy order, for the field pass in instantiate.
    std::vector<std::pair<const Component*, Component*>> components_;
};

// Copies structure only: names, active and enabled flags, rects and empty components. Each pair is
// recorded in remap so that the fields can be copied once the whole tree exists.
std::unique_ptr<Object> copyTree(Engine& engine, const Object& src, Remap& remap) {
    std::unique_ptr<Object> o = engine.newDetachedObject(src.name(), false);
    remap.map_[const_cast<Object*>(&src)] = o.get();
    o->setActive(src.activeSelf());
    o->setRect(src.rect());
    for (size_t i = 0; i < src.componentCount(); ++i) {
        const Component& c = *src.component(i);
        const TypeInfo* type = c.type();
        if (!type) {
            log::error("instantiate: component " + c.typeName() + " on '" + src.path() +
                       "' has no registered type and is not copied");
            // Skipping also keeps the component out of components_, so instantiate can use type()
            // there without a null check.
            continue;
        }
        Component& copy = o->addComponent(type->create());
        copy.setEnabled(c.enabled());
        remap.map_[const_cast<Component*>(&c)] = &copy;
        remap.components_.emplace_back(&c, &copy);
    }
    for (size_t i = 0; i < src.childCount(); ++i)
        engine.attach(copyTree(engine, *src.child(i), remap), o.get());
    return o;
}

} // namespace

Template::Template(std::unique_ptr<Object> root, std::vector<std::string> warnings)
    : root_(std::move(root)), warnings_(std::move(warnings)) {}

Template::~Template() = default;

// Needs no engine, as no object is made. The plan points into data, so data must live until build
// has used the plan.
Result<Template::Plan> Template::plan(const json& data) {
    Plan read;
    auto roots = detail::planObjects({&data}, read.warnings_);
    if (!roots) return fail(roots.error());
    read.root_ = std::move((*roots)[0]);
    return read;
}

// Takes a Result so that a failed plan can be handed straight in; its error is passed on
// unchanged.
Result<Template> Template::build(Result<Plan> planned) {
    Engine* engine = Engine::current();
    if (!engine) return fail("no engine to load a template into");
    if (!planned) return fail(planned.error());
    Plan& plan = *planned;
    std::vector<ObjectPlan> roots;
    roots.push_back(std::move(plan.root_));
    // The plan's warnings go first and buildObjects appends its own, so the log and the template
    // hold both in order.
    std::vector<std::string> warnings = std::move(plan.warnings_);
    auto objects = detail::buildObjects(*engine, roots, true, true, warnings);
    for (const std::string& w : warnings)
        log::warning("template '" + objects[0]->name() + "': " + w);
    return Template(std::move(objects[0]), std::move(warnings));
}

Result<Template> Template::fromJson(const json& data) {
    // Checked before planning too, so a missing engine is reported ahead of a fault in the data.
    if (!Engine::current()) return fail("no engine to load a template into");
    return build(plan(data));
}

Result<Template> Template::parse(std::string_view text) {
    // The last argument turns exceptions off, so bad text yields a discarded value. The parsed
    // data lives until fromJson returns, as the plan's field pointers require.
    json data = json::parse(text.begin(), text.end(), nullptr, false);
    if (data.is_discarded()) return fail("template text is not valid JSON");
    return fromJson(data);
}

Template Template::create(std::string rootName) {
    return Template(Engine::current()->newDetachedObject(std::move(rootName), true), {});
}

namespace detail {
Result<std::vector<ObjectPlan>> planObjects(const std::vector<const json*>& nodes,
                                            std::vector<std::string>& warnings) {
    // One planner serves all nodes, which is what makes ids unique across roots. The first bad
    // node fails the whole list.
    Planner planner(warnings);
    std::vector<ObjectPlan> out;
    out.reserve(nodes.size());
    for (const json* n : nodes) {
        auto p = planner.plan(*n);
        if (!p) return fail(p.error());
        out.push_back(std::move(*p));
    }
    return out;
}

std::vector<std::unique_ptr<Object>> buildObjects(Engine& engine, std::vector<ObjectPlan>& plans, bool asTemplate,
                                                  bool rootRelative, std::vector<std::string>& warnings) {
    Builder builder(engine, asTemplate, rootRelative, warnings);
    std::vector<std::unique_ptr<Object>> out;
    std::vector<Object*> tops;
    for (ObjectPlan& p : plans) {
        out.push_back(builder.build(p, true));
        tops.push_back(out.back().get());
    }
    // Runs only when every root exists, so fields of the first root can refer to the last. The
    // returned roots are still detached, in the order of the plans.
    builder.readFields(tops);
    return out;
}

Result<std::vector<std::unique_ptr<Object>>> loadObjects(Engine& engine, const std::vector<const json*>& nodes,
                                                         bool asTemplate, bool rootRelative,
                                                         std::vector<std::string>& warnings) {
    auto plans = planObjects(nodes, warnings);
    // Planning is the only step that returns a fault, so at this point no object has been made and
    // nothing needs undoing.
    if (!plans) return fail(plans.error());
    return buildObjects(engine, *plans, asTemplate, rootRelative, warnings);
}
} // namespace detail

Object& instantiate(const Object& source, Object* parent) {
    Engine& engine = source.engine();
    Remap remap;
    std::unique_ptr<Object> copy = copyTree(engine, source, remap);
    // Every object exists before any field is copied, so references resolve into the copy.
    for (auto& [from, to] : remap.components_)
        from->type()->copy(*from, *to, remap);
    // Only the top object is renamed, "Enemy" to "Enemy(Clone)". This comes before attach, so the
    // copy enters the tree with its final name and fields.
    copy->setName(source.name() + "(Clone)");
    return engine.attach(std::move(copy), parent);
}

Object& instantiate(const Template& source, Object* parent) {
    return instantiate(source.root(), parent);
}

json dumpTree(const Object& root) {
    // References are written relative to this root, so dumping a subtree gives "~" paths for
    // targets that a dump of the whole tree would write with "/".
    Describer d(root);
    return dumpObject(root, d);
}

} // namespace engine
