#pragma once
// Implementation of Json.h: the reader (pull parser straight into members), the writer and
// the deep copy, all driven by a record's Fields list. Included by Json.h only.
#include "engine/base/DateTime.h"
#include "engine/json/FieldIndex.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonWriter.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json::detail {

// ---- type traits ----

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T> struct IsTolerantList : std::false_type {};
template <class T> struct IsTolerantList<TolerantList<T>> : std::true_type {};
template <class T> struct IsTuple : std::false_type {};
template <class... Ts> struct IsTuple<std::tuple<Ts...>> : std::true_type {};
template <class T> struct IsSpan : std::false_type {};
template <class T> struct IsSpan<std::span<const T>> : std::true_type {};

// std::string_view, or a type derived from it that can be made from one.
template <class T>
constexpr bool IsTextView =
    std::is_base_of_v<std::string_view, T>&& std::is_constructible_v<T, std::string_view>;
// Kept in a read's storage as plain bytes, never destroyed.
template <class T>
constexpr bool IsStorable = std::is_trivially_copyable_v<T>&& std::is_trivially_destructible_v<T>;

template <class T>
constexpr bool IsTree = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;
template <class T> constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

struct ProbeVisitor {
    template <class M> void operator()(std::string_view, M&) {}
};
template <class T>
concept Record = std::is_class_v<T> && requires(T& t, ProbeVisitor& v) {
    t.Fields(v);
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

// ---- reading ----

struct ReadContext {
    Parser& parser;
    bool ignoreCase;
    // Path segments collected while an error unwinds, innermost first.
    std::vector<std::string> path;
    bool refuseDuplicateKeys = false;
    const std::shared_ptr<std::pmr::memory_resource>* storage = nullptr; // ReadOptions::storage

    bool noStorage() { return parser.valueError("a view member needs the read's storage"); }
    template <class E> E* allocate(size_t count) {
        return static_cast<E*>((*storage)->allocate(count * sizeof(E), alignof(E)));
    }
    std::string_view keep(std::string_view text) {
        if (text.empty()) return {};
        char* kept = allocate<char>(text.size());
        std::memcpy(kept, text.data(), text.size());
        return {kept, text.size()};
    }

    bool duplicateKey(std::string_view key) {
        parser.valueError("the key is given twice");
        return inKey(key);
    }

    bool typeError(std::string_view expected, Kind got) {
        static constexpr const char* names[] = {"an object", "an array", "a string", "a number",
                                                "true",      "false",    "null",     "nothing readable"};
        if (got == Kind::Invalid) return parser.badValue();
        std::string message = "expected ";
        message += expected;
        message += ", got ";
        message += names[static_cast<int>(got)];
        return parser.valueError(std::move(message));
    }
    // Called on the way out of a failed member: adds that member to the error's path.
    bool inKey(std::string_view key) {
        path.emplace_back(1, '.').append(key);
        return false;
    }
    bool inIndex(size_t index) {
        path.push_back("[" + std::to_string(index) + "]");
        return false;
    }
    std::string message() const {
        std::string where;
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            where += *it;
        if (!where.empty() && where.front() == '.') where.erase(0, 1);
        return where.empty() ? parser.error() : where + ": " + parser.error();
    }
};

template <class T> bool readValue(ReadContext& c, T& out);

// The elements of a list being read into a span: most lists are short, so they gather on the
// stack (left unset until used) and only then move to the storage in one piece.
template <class E> class SpanBuilder {
  public:
    E& add() {
        if (count_ < InlineCount) return *new (inline_ + sizeof(E) * count_++) E();
        if (more_.empty()) more_.assign(first(), first() + InlineCount);
        ++count_;
        return more_.emplace_back();
    }
    size_t size() const { return count_; }
    std::span<const E> keep(ReadContext& c) const {
        if (count_ == 0) return {};
        E* kept = c.allocate<E>(count_);
        std::memcpy(static_cast<void*>(kept), count_ <= InlineCount ? first() : more_.data(),
                    count_ * sizeof(E));
        return {kept, count_};
    }

  private:
    static constexpr size_t InlineCount = 8;
    const E* first() const { return std::launder(reinterpret_cast<const E*>(inline_)); }
    alignas(E) unsigned char inline_[sizeof(E) * InlineCount];
    size_t count_ = 0;
    std::vector<E> more_;
};

template <class I> bool integerFromToken(ReadContext& c, std::string_view token, bool integral, I& out) {
    const auto outOfRange = [&] {
        return c.parser.valueError(std::string(token) + " is out of range for this field");
    };
    if (!integral) {
        double d = 0;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), d);
        if (r.ec != std::errc() || d != std::trunc(d))
            return c.parser.valueError("expected an integer, got " + std::string(token));
        if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d >= static_cast<double>(std::numeric_limits<I>::max()) + 1.0)
            return outOfRange();
        out = static_cast<I>(d);
        return true;
    }
    if constexpr (std::is_signed_v<I>) {
        int64_t v = 0;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
        if (r.ec != std::errc() || v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
            return outOfRange();
        out = static_cast<I>(v);
    } else {
        if (token.front() == '-') {
            if (token.find_first_not_of("-0") != std::string_view::npos) return outOfRange();
            out = 0;
            return true;
        }
        uint64_t v = 0;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
        if (r.ec != std::errc() || v > std::numeric_limits<I>::max()) return outOfRange();
        out = static_cast<I>(v);
    }
    return true;
}

// A short decimal without exponent ("1.0", "-0.25"): its digits and its power of ten are
// both exact in F, so one division rounds exactly as a full conversion does.
template <class F> bool shortDecimal(std::string_view token, F& out) {
    constexpr bool single = std::is_same_v<F, float>;
    constexpr uint64_t maxDigits = single ? uint64_t(1) << 24 : uint64_t(1) << 53;
    static constexpr F powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr size_t maxPower = single ? 10 : 22;
    if constexpr (FLT_EVAL_METHOD != 0) return false; // wider arithmetic would round twice
    const bool negative = token.front() == '-';
    uint64_t digits = 0;
    size_t fraction = 0;
    bool inFraction = false;
    for (size_t i = negative ? 1 : 0; i < token.size(); ++i) {
        const char ch = token[i];
        if (ch == '.') {
            inFraction = true;
            continue;
        }
        if (ch < '0' || ch > '9' || digits >= maxDigits / 10) return false;
        digits = digits * 10 + static_cast<uint64_t>(ch - '0');
        fraction += inFraction;
    }
    if (fraction > maxPower) return false;
    const F v = static_cast<F>(digits) / powers[fraction];
    out = negative ? -v : v;
    return true;
}

template <class F> bool floatFromToken(ReadContext& c, std::string_view token, F& out) {
    if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>)
        if (shortDecimal(token, out)) return true;
    F v{};
    const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    if (r.ec == std::errc()) {
        out = v;
        return true;
    }
    // Out of range: a magnitude too small is zero, one too large an error.
    const size_t e = token.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-') {
        out = token.front() == '-' ? F(-0.0) : F(0);
        return true;
    }
    return c.parser.valueError(std::string(token) + " is out of range for this field");
}

template <class E> bool enumFromName(ReadContext& c, std::string_view name, E& out) {
    if constexpr (NamedEnum<E>) {
        for (const auto& [value, text] : EnumNames<E>::names)
            if (text == name) {
                out = value;
                return true;
            }
        for (const auto& [value, text] : EnumNames<E>::names)
            if (equalsIgnoreCase(text, name)) {
                out = value;
                return true;
            }
        return c.parser.valueError("unknown name \"" + std::string(name) + "\"");
    } else {
        (void)name;
        (void)out;
        return c.typeError("an integer", Kind::String);
    }
}

template <class K> bool mapKeyFromText(ReadContext& c, std::string_view key, K& out) {
    if constexpr (std::is_same_v<K, std::string>) {
        out.assign(key);
        return true;
    } else {
        static_assert(IsInteger<K>, "map keys are texts or integers");
        // Plain decimal digits with an optional '-', as the writer makes them.
        const std::string_view digits = !key.empty() && key.front() == '-' ? key.substr(1) : key;
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
            return integerFromToken(c, key, true, out);
        return c.parser.valueError("expected an integer key, got \"" + std::string(key) + "\"");
    }
}

// A type-erased reader and copier per field, so a key found by name goes straight to its
// member without walking the field list again.
using ReadFn = bool (*)(ReadContext&, void*);
using CopyFn = void (*)(const void*, void*);

template <class M> bool readErased(ReadContext& c, void* member) {
    return readValue(c, *static_cast<M*>(member));
}
template <class T> void copyValue(const T& src, T& dst);
template <class M> void copyErased(const void* src, void* dst) {
    copyValue(*static_cast<const M*>(src), *static_cast<M*>(dst));
}

struct FieldTable {
    FieldIndex index;
    std::vector<ReadFn> readers;
    std::vector<CopyFn> copiers;
};

struct TableBuilder {
    std::vector<std::string_view> names;
    std::vector<ReadFn> readers;
    std::vector<CopyFn> copiers;
    template <class M> void operator()(std::string_view name, M&) {
        names.push_back(name);
        readers.push_back(&readErased<M>);
        copiers.push_back(&copyErased<M>);
    }
};

template <class T> const FieldTable& fieldTable(T& sample) {
    static const FieldTable table = [&] {
        TableBuilder b;
        sample.Fields(b);
        return FieldTable{FieldIndex(std::move(b.names)), std::move(b.readers), std::move(b.copiers)};
    }();
    return table;
}

// The addresses of one record's members, in field order; `matches` turns false when the
// record lists other fields than the type's table (a field list that depends on state).
struct MemberCollector {
    explicit MemberCollector(const FieldTable& t) : table(t) {}

    const FieldTable& table;
    size_t count = 0;
    bool matches = true;

    template <class M> void operator()(std::string_view name, M& member) {
        if (count >= table.index.size() || table.readers[count] != &readErased<M> ||
            (table.index.name(count).data() != name.data() && table.index.name(count) != name))
            matches = false;
        void* p = const_cast<void*>(static_cast<const void*>(&member));
        if (count < InlineCount)
            inline_[count] = p;
        else
            more_.push_back(p);
        ++count;
    }
    void* at(size_t i) const { return i < InlineCount ? inline_[i] : more_[i - InlineCount]; }

  private:
    static constexpr size_t InlineCount = 48;
    void* inline_[InlineCount]; // filled up to count; left uninitialised on purpose (hot path)
    std::vector<void*> more_;
};

// A record whose field list changes with its state: read through the list itself.
struct SlowCollector {
    TableBuilder b;
    std::vector<void*> members;
    template <class M> void operator()(std::string_view name, M& m) {
        b(name, m);
        members.push_back(&m);
    }
};

// Which keys of one object have been seen, when the reader refuses duplicates: known keys
// by field index, others by their text.
class DuplicateCheck {
  public:
    DuplicateCheck(ReadContext& c, size_t fields) : c_(c) {
        if (c.refuseDuplicateKeys) known_.assign(fields, false);
    }
    // False (with the error recorded) when the key was given before.
    bool first(int field, std::string_view key) {
        if (!c_.refuseDuplicateKeys) return true;
        if (field >= 0) {
            if (known_[static_cast<size_t>(field)]) return c_.duplicateKey(key);
            known_[static_cast<size_t>(field)] = true;
            return true;
        }
        std::string text = c_.ignoreCase ? toLowerAscii(key) : std::string(key);
        for (const auto& other : unknown_)
            if (other == text) return c_.duplicateKey(key);
        unknown_.push_back(std::move(text));
        return true;
    }

  private:
    static std::string toLowerAscii(std::string_view key) {
        std::string out(key);
        for (char& ch : out)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        return out;
    }
    ReadContext& c_;
    std::vector<bool> known_;
    std::vector<std::string> unknown_;
};

template <class T> bool readRecordSlow(ReadContext& c, T& out) {
    SlowCollector local;
    out.Fields(local);
    const FieldIndex index(std::move(local.b.names));
    Parser& p = c.parser;
    std::string_view key;
    DuplicateCheck seen(c, index.size());
    while (p.nextKey(key)) {
        const int i = index.find(key, 0, c.ignoreCase);
        if (c.refuseDuplicateKeys && !seen.first(i, key)) return false;
        if (i < 0) {
            if (!p.skipValue()) return c.inKey(key);
        } else if (!local.b.readers[static_cast<size_t>(i)](c, local.members[static_cast<size_t>(i)])) {
            return c.inKey(index.name(static_cast<size_t>(i)));
        }
    }
    return !p.failed();
}

template <class T> bool readRecord(ReadContext& c, T& out) {
    Parser& p = c.parser;
    const Kind k = p.peek();
    if (k == Kind::Null) return p.readNull();
    if (k != Kind::Object) return c.typeError("an object", k);
    p.beginObject();
    const FieldTable& table = fieldTable(out);
    MemberCollector members(table);
    out.Fields(members);
    if (!members.matches || members.count != table.index.size()) return readRecordSlow(c, out);
    std::string_view key;
    size_t hint = 0;
    bool matched = false;
    DuplicateCheck seen(c, table.index.size());
    while (p.nextKey(key, table.index.plainName(hint), matched)) {
        const int i = matched ? static_cast<int>(hint) : table.index.find(key, hint, c.ignoreCase);
        if (c.refuseDuplicateKeys && !seen.first(i, key)) return false;
        if (i < 0) {
            // An unknown key; its raw text names it if its value is malformed.
            std::string_view unknown = key;
            if (!p.skipValue()) return c.inKey(unknown);
            continue;
        }
        const size_t at = static_cast<size_t>(i);
        if (!table.readers[at](c, members.at(at))) return c.inKey(table.index.name(at));
        hint = at + 1;
    }
    return !p.failed();
}

template <class Tuple, size_t... I>
bool readTupleItem(ReadContext& c, Tuple& out, size_t item, std::index_sequence<I...>) {
    bool ok = true;
    ((I == item ? (ok = readValue(c, std::get<I>(out)), 0) : 0), ...);
    return ok;
}

template <class T> bool readValue(ReadContext& c, T& out) {
    Parser& p = c.parser;
    const Kind k = p.peek();
    if constexpr (IsOptional<T>::value) {
        if (k == Kind::Null) {
            out.reset();
            return p.readNull();
        }
        if (!out) out.emplace();
        return readValue(c, *out);
    } else if constexpr (IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (k == Kind::Null) {
            out.reset();
            return p.readNull();
        }
        // A fresh record, so a pointee shared with another record is never changed.
        using V = typename T::element_type;
        if constexpr (IsSharedPtr<T>::value && IsStorable<V>) {
            // Made in the storage, and co-owning it: its views live as long as it does.
            if (c.storage) {
                V* kept = new (c.allocate<V>(1)) V();
                if (!readValue(c, *kept)) return false;
                out = T(*c.storage, kept);
                return true;
            }
        }
        T fresh;
        if constexpr (IsSharedPtr<T>::value)
            fresh = std::make_shared<V>(); // the record and its count in one allocation
        else
            fresh.reset(new V());
        if (!readValue(c, *fresh)) return false;
        out = std::move(fresh);
        return true;
    } else if constexpr (IsTree<T>) {
        std::string_view raw;
        if (!p.rawValue(raw)) return false;
        T tree = T::parse(raw, nullptr, false);
        if (tree.is_discarded()) return p.valueError("malformed JSON value");
        out = std::move(tree);
        return true;
    } else {
        if (k == Kind::Null) return p.readNull(); // the member keeps its value
        if constexpr (std::is_same_v<T, bool>) {
            if (k != Kind::True && k != Kind::False) return c.typeError("a boolean", k);
            return p.readBool(out);
        } else if constexpr (IsInteger<T>) {
            if (k != Kind::Number) return c.typeError("an integer", k);
            std::string_view token;
            bool integral;
            return p.readNumber(token, integral) && integerFromToken(c, token, integral, out);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (k != Kind::Number) return c.typeError("a number", k);
            std::string_view token;
            bool integral;
            return p.readNumber(token, integral) && floatFromToken(c, token, out);
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if (k == Kind::String) {
                std::string_view name;
                return p.readString(name) && enumFromName(c, name, out);
            }
            if (k != Kind::Number)
                return c.typeError(NamedEnum<T> ? "an integer or a name" : "an integer", k);
            std::string_view token;
            bool integral;
            U v{};
            if (!p.readNumber(token, integral) || !integerFromToken(c, token, integral, v)) return false;
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (k != Kind::String) return c.typeError("a string", k);
            std::string_view s;
            if (!p.readString(s)) return false;
            // A string made to its size: assigning a longer text to a short one would give it
            // twice the short one's room.
            out = std::string(s);
            return true;
        } else if constexpr (IsTextView<T>) {
            if (k != Kind::String) return c.typeError("a string", k);
            if (!c.storage) return c.noStorage();
            std::string_view s;
            if (!p.readString(s)) return false;
            out = T(c.keep(s));
            return true;
        } else if constexpr (IsSpan<T>::value) {
            using E = typename T::value_type;
            static_assert(IsStorable<E>, "a span's elements are kept as plain bytes");
            if (k != Kind::Array) return c.typeError("an array", k);
            if (!c.storage) return c.noStorage();
            p.beginArray();
            SpanBuilder<E> items;
            while (p.nextElement())
                if (!readValue(c, items.add())) return c.inIndex(items.size() - 1);
            if (p.failed()) return false;
            out = items.keep(c);
            return true;
        } else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan>) {
            if (k != Kind::String) return c.typeError("a date-time text", k);
            std::string_view s;
            if (!p.readString(s)) return false;
            std::optional<T> v;
            if constexpr (std::is_same_v<T, DateTime>)
                v = DateTime::parseIso(s);
            else
                v = TimeSpan::parse(s);
            if (!v) return p.valueError("malformed date-time \"" + std::string(s) + "\"");
            out = *v;
            return true;
        } else if constexpr (IsTolerantList<T>::value) {
            if (k != Kind::Array) return c.typeError("an array", k);
            p.beginArray();
            out.clear();
            out.skipped.clear();
            using E = typename T::value_type;
            for (size_t index = 0; p.nextElement(); ++index) {
                std::string_view raw;
                if (!p.rawValue(raw)) return c.inIndex(index);
                Parser element(raw);
                ReadContext ec{element, c.ignoreCase, {}, c.refuseDuplicateKeys, c.storage};
                E item{};
                if (readValue(ec, item) && element.finish())
                    out.push_back(std::move(item));
                else
                    out.skipped.push_back({index, ec.message(), std::string(raw)});
            }
            return !p.failed();
        } else if constexpr (IsVector<T>::value) {
            if (k != Kind::Array) return c.typeError("an array", k);
            p.beginArray();
            out.clear();
            using E = typename T::value_type;
            while (p.nextElement()) {
                if constexpr (std::is_same_v<E, bool>) {
                    bool v = false;
                    if (!readValue(c, v)) return c.inIndex(out.size());
                    out.push_back(v);
                } else {
                    out.emplace_back();
                    if (!readValue(c, out.back())) return c.inIndex(out.size() - 1);
                }
            }
            return !p.failed();
        } else if constexpr (IsMap<T>::value) {
            if (k != Kind::Object) return c.typeError("an object", k);
            p.beginObject();
            out.clear();
            std::string_view key;
            typename T::key_type mapKey{};
            while (p.nextKey(key)) {
                if (!mapKeyFromText(c, key, mapKey)) return c.inKey(key);
                if (c.refuseDuplicateKeys && out.count(mapKey)) return c.duplicateKey(key);
                typename T::mapped_type value{};
                if (!readValue(c, value)) {
                    if constexpr (std::is_same_v<typename T::key_type, std::string>)
                        return c.inKey(mapKey);
                    else
                        return c.inKey(std::to_string(mapKey));
                }
                out.insert_or_assign(std::move(mapKey), std::move(value));
            }
            return !p.failed();
        } else if constexpr (IsTuple<T>::value) {
            if (k != Kind::Object) return c.typeError("an object", k);
            p.beginObject();
            constexpr size_t N = std::tuple_size_v<T>;
            static_assert(N <= 9, "tuples of up to 9 items");
            std::string_view key;
            while (p.nextKey(key)) {
                const bool itemKey =
                    key.size() == 5 && key[4] >= '1' && key[4] < static_cast<char>('1' + N) &&
                    (c.ignoreCase ? equalsIgnoreCase(key.substr(0, 4), "Item") : key.substr(0, 4) == "Item");
                if (!itemKey) {
                    if (!p.skipValue()) return false;
                    continue;
                }
                const size_t item = static_cast<size_t>(key[4] - '1');
                const char name[] = {'I', 't', 'e', 'm', key[4], 0};
                if (!readTupleItem(c, out, item, std::make_index_sequence<N>())) return c.inKey(name);
            }
            return !p.failed();
        } else if constexpr (Record<T>) {
            return readRecord(c, out);
        } else {
            static_assert(sizeof(T) == 0, "this member type cannot be read from JSON");
            return false;
        }
    }
}

// ---- writing ----

template <class T> void writeValue(Writer& w, const T& v);

struct FieldWriter {
    Writer& w;
    template <class M> void operator()(std::string_view name, const M& member) {
        w.key(name);
        writeValue(w, member);
    }
};

template <class Tuple, size_t... I> void writeTuple(Writer& w, const Tuple& t, std::index_sequence<I...>) {
    static constexpr const char* names[] = {"Item1", "Item2", "Item3", "Item4", "Item5",
                                            "Item6", "Item7", "Item8", "Item9"};
    ((w.key(names[I]), writeValue(w, std::get<I>(t))), ...);
}

template <class T> void writeValue(Writer& w, const T& v) {
    if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (v)
            writeValue(w, *v);
        else
            w.null();
    } else if constexpr (std::is_same_v<T, bool>) {
        w.boolean(v);
    } else if constexpr (IsInteger<T>) {
        if constexpr (std::is_signed_v<T>)
            w.integer(static_cast<int64_t>(v));
        else
            w.unsignedInteger(static_cast<uint64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>)
            w.number(v);
        else
            w.number(static_cast<double>(v));
    } else if constexpr (std::is_enum_v<T>) {
        writeValue(w, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, std::string> || IsTextView<T>) {
        w.string(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        char iso[DateTime::IsoMaxLength];
        w.string(std::string_view(iso, v.writeIso(iso)));
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        w.string(v.toString());
    } else if constexpr (IsTree<T>) {
        w.raw(v.dump(w.indent(), ' ', false, nlohmann::detail::error_handler_t::replace));
    } else if constexpr (IsVector<T>::value || IsTolerantList<T>::value || IsSpan<T>::value) {
        w.beginArray();
        for (const auto& e : v)
            writeValue(w, static_cast<const typename T::value_type&>(e));
        w.endArray();
    } else if constexpr (IsMap<T>::value) {
        w.beginObject();
        for (const auto& [key, value] : v) {
            if constexpr (std::is_same_v<typename T::key_type, std::string>) {
                w.key(key);
            } else {
                static_assert(IsInteger<typename T::key_type>, "map keys are texts or integers");
                char buf[24];
                const auto r = std::to_chars(buf, buf + sizeof buf, key);
                w.key(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
            }
            writeValue(w, value);
        }
        w.endObject();
    } else if constexpr (IsTuple<T>::value) {
        w.beginObject();
        writeTuple(w, v, std::make_index_sequence<std::tuple_size_v<T>>());
        w.endObject();
    } else if constexpr (Record<T>) {
        w.beginObject();
        FieldWriter fw{w};
        // Fields only reads the members when handed a writer.
        const_cast<T&>(v).Fields(fw);
        w.endObject();
    } else {
        static_assert(sizeof(T) == 0, "this member type cannot be written as JSON");
    }
}

// ---- copying ----

template <class T> void copyRecord(const T& src, T& dst) {
    T& s = const_cast<T&>(src);
    const FieldTable& table = fieldTable(s);
    MemberCollector from(table);
    MemberCollector to(table);
    s.Fields(from);
    dst.Fields(to);
    if (from.matches && to.matches && from.count == table.index.size() && to.count == from.count) {
        for (size_t i = 0; i < from.count; ++i)
            table.copiers[i](from.at(i), to.at(i));
        return;
    }
    // Field lists that differ between the two: go through the text.
    std::string text;
    Writer w(text);
    writeValue(w, src);
    Parser p(text);
    ReadContext c{p, false, {}};
    (void)readValue(c, dst);
}

template <class Tuple, size_t... I> void copyTuple(const Tuple& s, Tuple& d, std::index_sequence<I...>) {
    (copyValue(std::get<I>(s), std::get<I>(d)), ...);
}

template <class T> void copyValue(const T& src, T& dst) {
    if constexpr (IsOptional<T>::value) {
        if (!src) {
            dst.reset();
        } else {
            dst.emplace();
            copyValue(*src, *dst);
        }
    } else if constexpr (IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (!src) {
            dst.reset();
        } else {
            T fresh(new typename T::element_type());
            copyValue(*src, *fresh);
            dst = std::move(fresh);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        dst = std::isfinite(src) ? src : T{}; // the text form has no NaN or infinity
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan> || IsTree<T>) {
        dst = src;
    } else if constexpr (IsTolerantList<T>::value) {
        dst = src;
    } else if constexpr (IsTextView<T> || IsSpan<T>::value) {
        dst = src; // the copy shares the source's storage
    } else if constexpr (IsVector<T>::value) {
        dst.clear();
        dst.reserve(src.size());
        for (const auto& e : src) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                dst.push_back(e);
            } else {
                dst.emplace_back();
                copyValue(e, dst.back());
            }
        }
    } else if constexpr (IsMap<T>::value) {
        dst.clear();
        for (const auto& [key, value] : src)
            copyValue(value, dst[key]);
    } else if constexpr (IsTuple<T>::value) {
        copyTuple(src, dst, std::make_index_sequence<std::tuple_size_v<T>>());
    } else if constexpr (Record<T>) {
        copyRecord(src, dst);
    } else {
        static_assert(sizeof(T) == 0, "this member type cannot be copied through its fields");
    }
}

} // namespace engine::json::detail

namespace engine::json {

template <class T> Result<void> read(std::string_view text, T& out, const ReadOptions& options) {
    try {
        detail::Parser p(text);
        detail::ReadContext c{p,
                              options.ignoreCase,
                              {},
                              options.refuseDuplicateKeys,
                              options.storage ? &options.storage : nullptr};
        p.beginDocument();
        if (!detail::readValue(c, out) || !p.finish()) return fail(c.message());
        return {};
    } catch (const std::exception& e) {
        return fail(std::string("JSON read failed: ") + e.what());
    }
}

template <class T> Result<void> fromTree(const nlohmann::json& tree, T& out, const ReadOptions& options) {
    std::string text;
    try {
        text = tree.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (const std::exception& e) {
        return fail(std::string("JSON tree unreadable: ") + e.what());
    }
    return read(text, out, options);
}

template <class T> std::string write(const T& value) {
    // A type is mostly written at much the same size again (a save): room for that at once.
    thread_local size_t lastSize = 0;
    std::string out;
    out.reserve(lastSize + lastSize / 8);
    detail::Writer w(out);
    detail::writeValue(w, value);
    lastSize = out.size();
    return out;
}

template <class T> std::string writeIndented(const T& value, int indent) {
    std::string out;
    detail::Writer w(out, indent < 0 ? 0 : indent);
    detail::writeValue(w, value);
    return out;
}

template <class T> nlohmann::ordered_json toTree(const T& value) {
    // Through the text, so numbers land in the tree as written (0.1f stays 0.1).
    nlohmann::ordered_json tree = nlohmann::ordered_json::parse(write(value), nullptr, false);
    return tree.is_discarded() ? nlohmann::ordered_json() : tree;
}

template <class T> T copy(const T& value) {
    T out{};
    detail::copyValue(value, out);
    return out;
}

} // namespace engine::json
