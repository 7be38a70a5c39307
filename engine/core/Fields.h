#pragma once
// Serialized field values of components: how each field kind reads from and writes to JSON
// and how references are remapped when a tree is copied. A component lists its fields once:
//
//   template <class V> void fields(V& v) { v("alpha", alpha_); v("target", target_); }
//
// (a derived type calls Base::fields(v) itself when it keeps the base's fields). Kinds:
// bool, integers, float, double, std::string, enums (as integers), Vec2/Vec3/Color/Rect
// (arrays [x, y], [x, y, z], [r, g, b, a], [x, y, w, h]), std::vector of any kind, nested
// records with their own fields list (objects), Ref<Object> / Ref<T> (reference text, see
// Template.h), AssetRef ({"kind", "path"}), PersistentCall / PersistentEvent.
// Reading ignores unknown keys, keeps missing ones at their defaults and leaves a field of
// the wrong shape untouched with a warning.
#include "engine/base/Math.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Object.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class FieldReadContext {
  public:
    virtual ~FieldReadContext() = default;
    // The object or component a reference text names, or null.
    virtual Entity* resolveRef(const std::string& text) = 0;
    virtual void warn(const std::string& message) = 0;
};

class FieldWriteContext {
  public:
    virtual ~FieldWriteContext() = default;
    virtual nlohmann::json describeRef(const Entity* target) = 0;
};

class FieldRemap {
  public:
    virtual ~FieldRemap() = default;
    // The counterpart of `e` in the copy, or `e` itself when it lies outside the copied tree.
    virtual Entity* map(Entity* e) = 0;
};

namespace detail {
struct FieldProbe {
    template <class F> void operator()(const char*, F&) {}
};
} // namespace detail

template <class T>
concept HasFields = requires(T& t, detail::FieldProbe& v) {
    t.fields(v);
};

namespace fieldio {
using nlohmann::json;

bool read(const json& j, bool& v, FieldReadContext&);
bool read(const json& j, float& v, FieldReadContext&);
bool read(const json& j, double& v, FieldReadContext&);
bool read(const json& j, std::string& v, FieldReadContext&);
bool read(const json& j, Vec2& v, FieldReadContext&);
bool read(const json& j, Vec3& v, FieldReadContext&);
bool read(const json& j, Color& v, FieldReadContext&);
bool read(const json& j, Rect& v, FieldReadContext&);
bool read(const json& j, AssetRef& v, FieldReadContext&);
bool read(const json& j, PersistentCall& v, FieldReadContext&);
bool read(const json& j, PersistentEvent& v, FieldReadContext&);
bool readInt(const json& j, int64_t lo, uint64_t hi, int64_t& out);
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) bool read(const json& j, T& v, FieldReadContext&);
template <class T>
requires std::is_enum_v<T>
bool read(const json& j, T& v, FieldReadContext&);
template <class T> bool read(const json& j, std::vector<T>& v, FieldReadContext& c);
template <class T> bool read(const json& j, Ref<T>& v, FieldReadContext& c);
template <class T>
requires HasFields<T>
bool read(const json& j, T& v, FieldReadContext& c);

json write(bool v, FieldWriteContext&);
json write(float v, FieldWriteContext&);
json write(double v, FieldWriteContext&);
json write(const std::string& v, FieldWriteContext&);
json write(Vec2 v, FieldWriteContext&);
json write(Vec3 v, FieldWriteContext&);
json write(Color v, FieldWriteContext&);
json write(Rect v, FieldWriteContext&);
json write(const AssetRef& v, FieldWriteContext&);
json write(const PersistentCall& v, FieldWriteContext&);
json write(const PersistentEvent& v, FieldWriteContext&);
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) json write(T v, FieldWriteContext&) {
    return json(v);
}
template <class T>
requires std::is_enum_v<T> json write(T v, FieldWriteContext&) {
    return json(static_cast<std::underlying_type_t<T>>(v));
}
template <class T> json write(const std::vector<T>& v, FieldWriteContext& c);
template <class T> json write(const Ref<T>& v, FieldWriteContext& c) {
    return c.describeRef(v.get());
}
template <class T>
requires HasFields<T> json write(const T& v, FieldWriteContext& c);

template <class T> void remap(T&, FieldRemap&) {}
void remap(PersistentCall& v, FieldRemap& m);
void remap(PersistentEvent& v, FieldRemap& m);
template <class T> void remap(std::vector<T>& v, FieldRemap& m);
template <class T> void remap(Ref<T>& v, FieldRemap& m);
template <class T>
requires HasFields<T>
void remap(T& v, FieldRemap& m);
} // namespace fieldio

// Field visitors. Each one is handed to a fields(V&) list.
class JsonFieldReader {
  public:
    JsonFieldReader(const nlohmann::json& object, FieldReadContext& ctx)
        : keys_(object.is_object() ? &object.get_ref<const nlohmann::json::object_t&>() : nullptr), ctx_(ctx) {}
    template <class F> void operator()(const char* key, F& field) {
        // Most keys of a list are left out of the data: the keys are searched directly, the
        // key's length measured once.
        if (!keys_) return;
        auto it = keys_->find(std::string_view(key));
        if (it == keys_->end()) return;
        if (!fieldio::read(it->second, field, ctx_))
            ctx_.warn(std::string("field \"") + key + "\" has the wrong shape");
    }

  private:
    const nlohmann::json::object_t* keys_;
    FieldReadContext& ctx_;
};

class JsonFieldWriter {
  public:
    JsonFieldWriter(nlohmann::json& out, FieldWriteContext& ctx) : out_(out), ctx_(ctx) {}
    template <class F> void operator()(const char* key, F& field) { out_[key] = fieldio::write(field, ctx_); }

  private:
    nlohmann::json& out_;
    FieldWriteContext& ctx_;
};

// Copying a component's fields: collect the source's field addresses, then assign them in
// the same order to the destination (same type, so the same list) and remap references.
class FieldAddressCollector {
  public:
    template <class F> void operator()(const char*, F& field) { addresses.push_back(&field); }
    std::vector<const void*> addresses;
};

class FieldCopier {
  public:
    FieldCopier(const std::vector<const void*>& source, FieldRemap& remap) : source_(source), remap_(remap) {}
    template <class F> void operator()(const char*, F& field) {
        field = *static_cast<const F*>(source_[next_++]);
        fieldio::remap(field, remap_);
    }

  private:
    const std::vector<const void*>& source_;
    FieldRemap& remap_;
    size_t next_ = 0;
};

namespace fieldio {

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) bool read(const json& j, T& v,
                                                                      FieldReadContext&) {
    int64_t out;
    if (!readInt(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                 static_cast<uint64_t>(std::numeric_limits<T>::max()), out))
        return false;
    v = static_cast<T>(out);
    return true;
}

template <class T>
requires std::is_enum_v<T>
bool read(const json& j, T& v, FieldReadContext& c) {
    std::underlying_type_t<T> raw{};
    if (!read(j, raw, c)) return false;
    v = static_cast<T>(raw);
    return true;
}

template <class T> bool read(const json& j, std::vector<T>& v, FieldReadContext& c) {
    if (j.is_null()) {
        v.clear();
        return true;
    }
    if (!j.is_array()) return false;
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!read(j[i], out[i], c)) return false;
    v = std::move(out);
    return true;
}

template <class T> bool read(const json& j, Ref<T>& v, FieldReadContext& c) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return false;
    Entity* e = c.resolveRef(j.get<std::string>());
    T* t = dynamic_cast<T*>(e);
    if (e && !t) c.warn("reference \"" + j.get<std::string>() + "\" names the wrong kind of target");
    if (!e) c.warn("reference \"" + j.get<std::string>() + "\" not found");
    v.reset(t);
    return true;
}

template <class T>
requires HasFields<T>
bool read(const json& j, T& v, FieldReadContext& c) {
    if (!j.is_object()) return false;
    JsonFieldReader r(j, c);
    v.fields(r);
    return true;
}

template <class T> json write(const std::vector<T>& v, FieldWriteContext& c) {
    json out = json::array();
    for (const T& e : v)
        out.push_back(write(e, c));
    return out;
}

template <class T>
requires HasFields<T> json write(const T& v, FieldWriteContext& c) {
    json out = json::object();
    JsonFieldWriter w(out, c);
    const_cast<T&>(v).fields(w);
    return out;
}

template <class T> void remap(std::vector<T>& v, FieldRemap& m) {
    for (T& e : v)
        remap(e, m);
}

template <class T> void remap(Ref<T>& v, FieldRemap& m) {
    if (T* t = v.get()) v.reset(static_cast<T*>(m.map(t)));
}

struct RemapVisitor {
    FieldRemap& m;
    template <class F> void operator()(const char*, F& f) { remap(f, m); }
};

template <class T>
requires HasFields<T>
void remap(T& v, FieldRemap& m) {
    RemapVisitor visitor{m};
    v.fields(visitor);
}

} // namespace fieldio
} // namespace engine
