/*
 * Converts the basic field kinds to and from JSON and passes reference remapping down into
 * persistent calls and events. The read overloads return false on a value of the wrong shape,
 * which the field visitor turns into a warning, and they leave the field as it was. Floats are
 * written through one helper that picks their text, so vectors, colors and rects come out the same
 * way as single values.
 */
#include "engine/core/Fields.h"

#include "engine/base/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace engine::fieldio {

namespace {
bool readFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!j[i].is_number()) return false;
    // Copying starts only after each element has passed the check, so a bad third number leaves
    // the output untouched.
    for (size_t i = 0; i < n; ++i)
        out[i] = j[i].get<float>();
    return true;
}
// Floats as their shortest text, so dumps read 0.1 rather than 0.10000000149011612.
json shortest(float v) {
    // JSON has no NaN or infinity, so these become null, which the float reader rejects and the
    // field keeps its value.
    if (!std::isfinite(v)) return nullptr;
    char buf[40];
    int n = number::shortestJson(v, buf);
    buf[n] = 0;
    return json(std::strtod(buf, nullptr));
}
} // namespace

// The caller passes the limits of its own type. With 0 to 255, 3.0 is accepted as 3, while 3.5,
// 300 and -1 fail. An unsigned value above the signed 64-bit maximum wraps in out, and the
// caller's cast back to its unsigned type restores it.
bool readInt(const json& j, int64_t lo, uint64_t hi, int64_t& out) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > hi) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        // Only positive values are compared with hi, because a negative one cast to unsigned would
        // look huge.
        if (v < lo || (v > 0 && static_cast<uint64_t>(v) > hi)) return false;
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // NaN fails the floor test as it is unequal to itself, and infinity fails the range test.
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

bool read(const json& j, bool& v, FieldReadContext&) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}
bool read(const json& j, float& v, FieldReadContext&) {
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
}
bool read(const json& j, double& v, FieldReadContext&) {
    if (!j.is_number()) return false;
    v = j.get<double>();
    return true;
}
bool read(const json& j, std::string& v, FieldReadContext&) {
    if (j.is_null()) {
        v.clear();
        return true;
    }
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}
bool read(const json& j, Vec2& v, FieldReadContext&) {
    return readFloats(j, &v.x, 2);
}
bool read(const json& j, Vec3& v, FieldReadContext&) {
    float f[3];
    if (!readFloats(j, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}
bool read(const json& j, Color& v, FieldReadContext&) {
    float f[4];
    if (!readFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
bool read(const json& j, Rect& v, FieldReadContext&) {
    float f[4];
    if (!readFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
bool read(const json& j, AssetRef& v, FieldReadContext&) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    if (!j.is_object()) return false;
    auto kind = j.find("kind");
    auto path = j.find("path");
    // Either key may be absent and then reads as empty text. Both are checked before the first
    // assignment, so a bad path can't leave a new kind behind.
    if ((kind != j.end() && !kind->is_string()) || (path != j.end() && !path->is_string())) return false;
    v.kind = kind != j.end() ? kind->get<std::string>() : std::string();
    v.path = path != j.end() ? path->get<std::string>() : std::string();
    return true;
}
bool read(const json& j, PersistentCall& v, FieldReadContext& c) {
    if (!j.is_object()) return false;
    // Filled on the side, so a malformed method doesn't leave v with only its target replaced.
    PersistentCall out;
    if (auto t = j.find("target"); t != j.end() && !read(*t, out.target, c)) return false;
    if (auto m = j.find("method"); m != j.end() && !read(*m, out.method, c)) return false;
    v = std::move(out);
    return true;
}
bool read(const json& j, PersistentEvent& v, FieldReadContext& c) {
    return read(j, v.calls, c);
}

json write(bool v, FieldWriteContext&) {
    return v;
}
json write(float v, FieldWriteContext&) {
    return shortest(v);
}
json write(double v, FieldWriteContext&) {
    return std::isfinite(v) ? json(v) : json(nullptr);
}
json write(const std::string& v, FieldWriteContext&) {
    return v;
}
json write(Vec2 v, FieldWriteContext&) {
    return json::array({shortest(v.x), shortest(v.y)});
}
json write(Vec3 v, FieldWriteContext&) {
    return json::array({shortest(v.x), shortest(v.y), shortest(v.z)});
}
json write(Color v, FieldWriteContext&) {
    return json::array({shortest(v.r), shortest(v.g), shortest(v.b), shortest(v.a)});
}
json write(Rect v, FieldWriteContext&) {
    return json::array({shortest(v.x), shortest(v.y), shortest(v.w), shortest(v.h)});
}
json write(const AssetRef& v, FieldWriteContext&) {
    // The reader turns null back into an empty reference, so the round trip holds.
    if (v.kind.empty() && v.path.empty()) return nullptr;
    return json{{"kind", v.kind}, {"path", v.path}};
}
json write(const PersistentCall& v, FieldWriteContext& c) {
    return json{{"target", write(v.target, c)}, {"method", v.method}};
}
json write(const PersistentEvent& v, FieldWriteContext& c) {
    return write(v.calls, c);
}

void remap(PersistentCall& v, FieldRemap& m) {
    remap(v.target, m);
}
void remap(PersistentEvent& v, FieldRemap& m) {
    remap(v.calls, m);
}

} // namespace engine::fieldio
