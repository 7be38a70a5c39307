#pragma once
// Composite formatting: "{index[,alignment][:pattern]}" placeholders filled from a list of
// arguments, "{{" and "}}" for literal braces. Used by the localisation, the logger's
// formatted lines and the text helpers.
//
// Patterns: integers take "D<n>" (at least n digits), "F<n>" (n decimals) or a custom
// pattern of '0', '#', '.' and ',' ("00", "0.##"); floating-point numbers take "F<n>" and
// custom patterns (no pattern: the shortest round-trip text); date-times take custom
// patterns of yyyy yy MMMM MMM MM M dd d HH H hh h mm m ss s fff tt, with quoted literals
// and other characters copied as they stand. The culture gives the decimal mark and the
// month names. A malformed placeholder, an index without argument or an unknown pattern is
// an error, never a half-filled text.
#include "engine/base/DateTime.h"
#include "engine/base/Result.h"
#include "foundation/Culture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class FormatArg {
  public:
    using Value = std::variant<int64_t, double, std::string, engine::DateTime>;

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T value)
        : value_(static_cast<int64_t>(value)) {}
    FormatArg(bool value) : value_(std::string(value ? "True" : "False")) {}
    FormatArg(float value) : value_(static_cast<double>(value)) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(engine::DateTime value) : value_(value) {}

    const Value& value() const { return value_; }
    bool isInteger() const { return std::holds_alternative<int64_t>(value_); }
    int64_t asInteger() const { return std::get<int64_t>(value_); }

  private:
    Value value_;
};

using FormatArgs = std::vector<FormatArg>;

engine::Result<std::string> FormatComposite(std::string_view format, std::span<const FormatArg> args,
                                            const CultureInfo& culture = CultureInfo::Current());

// One value with one pattern (the part after ':' in a placeholder).
engine::Result<std::string> FormatValue(const FormatArg& arg, std::string_view pattern,
                                        const CultureInfo& culture);
