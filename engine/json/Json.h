#pragma once
// Records to and from JSON text, driven by one field list per record:
//
//   struct BookRecord {
//       std::string ID;
//       int Version = 0;
//       template <class V> void Fields(V& v) { v("ID", ID); v("Version", Version); }
//   };
//
// The same list drives reading, writing and copying; a record's keys are never written
// twice by hand.
//
// Reading: keys are matched without regard to letter case (unless ReadOptions says
// otherwise), unknown keys are ignored, missing keys leave members at their defaults, a
// JSON null leaves the member at its default (lists and records too). Malformed text or a
// value of the wrong type is an error naming the path ("Objects[3].Properties.Id: ..."),
// never an exception escaping or an abort. A null read into an optional or a pointer empties
// it (the writer's form of "absent"); lists and maps that are read replace what the member
// held. On an error `out` keeps what was read before it, so read into a fresh record and keep
// it only on success. Fields must only hand members to the visitor (it is also called on
// const records by the writer).
//
// Writing: compact text, keys in declared order, absent values (empty optional, null
// pointer) as null, enums as integers, DateTime as ISO 8601 round-trip text with its kind,
// integer-keyed maps as objects with decimal-text keys, floats as their shortest
// round-trip text.
//
// Member types: bool; signed and unsigned integers of every width (range-checked on
// read); float, double; std::string; enums (integers; a specialisation of EnumNames<E>
// lets the reader accept names as well); engine::DateTime, engine::TimeSpan;
// std::optional<T>; std::shared_ptr<T> / std::unique_ptr<T> of records (null when absent);
// std::vector<T>; std::map<std::string, T> and std::map<Integer, T>; std::tuple<A, B, C>
// ("Item1".."Item3"); nlohmann::json and nlohmann::ordered_json (kept as they are); and
// records with a Fields list.
//
// Views: with ReadOptions::storage, a read also fills std::string_view members (or types
// derived from it) and std::span<const T> lists of plain elements with views into that
// storage, and makes each record behind a std::shared_ptr whose type is plain (trivially
// copyable and destructible) there too, its pointer co-owning the storage. So a record read
// that way and everything it views stay valid while any of those pointers is held, and
// dropping the last one frees them all at once; the views of a record read directly live as
// long as the storage itself. Writing views is as for strings and lists; copying one shares
// its storage.
//
// Files: engine/json/JsonFile.h (readFile / writeFile, whole-file replacement).
#include "engine/base/Result.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

struct ReadOptions {
    bool ignoreCase = true;
    // An object that gives a key twice (as the reader matches keys) is an error naming the
    // key's path, instead of the last value silently winning.
    bool refuseDuplicateKeys = false;
    // Where view members and plain shared records are kept (see "Views" above).
    std::shared_ptr<std::pmr::memory_resource> storage = nullptr;
};

// A list whose elements are read one by one: an element that cannot be read is left out
// and noted in `skipped` (its index, the error below the element, its raw text) while the
// rest of the document reads on. Malformed JSON syntax still fails the whole read.
template <class T> struct TolerantList : std::vector<T> {
    struct Skipped {
        size_t index = 0;
        std::string error;
        std::string raw;
    };
    using std::vector<T>::vector;
    using std::vector<T>::operator=;
    TolerantList() = default;
    TolerantList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
    std::vector<Skipped> skipped;
};

// Optional: lets the reader accept an enum given by name (still written as an integer).
//   template <> struct EnumNames<AJType> {
//       static constexpr std::pair<AJType, std::string_view> names[] = {{AJType::Jump, "Jump"}, ...};
//   };
template <class E> struct EnumNames;

template <class T> Result<void> read(std::string_view text, T& out, const ReadOptions& options = {});
// Whether the text is one well-formed JSON value within the reader's nesting limit, with
// the error read would give for it; nothing is kept.
Result<void> checkSyntax(std::string_view text);
template <class T> Result<void> fromTree(const nlohmann::json& tree, T& out, const ReadOptions& options = {});
template <class T> std::string write(const T& value);
template <class T> std::string writeIndented(const T& value, int indent = 2);
template <class T> nlohmann::ordered_json toTree(const T& value);
// Deep copy through the field list (as a JSON round trip would, without the text).
template <class T> T copy(const T& value);

} // namespace engine::json

#include "engine/json/JsonImpl.h"
