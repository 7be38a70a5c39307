#pragma once
// Small text helpers used across the game: countdown and date texts, short number texts
// and the plural-form choosers behind the localisation markup.
#include "engine/base/DateTime.h"
#include "engine/base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

class Extensions {
  public:
    // "d:h:mm:ss", "h:mm:ss" or "m:ss" with the given separator (1:2:03:04, 2:00:05, 1:05).
    static std::string FormatedDateTime(engine::TimeSpan span, const std::string& separator);
    // The chat mode's relative date label of a date-time, against the device's local time.
    static std::string FormatedDateTime(engine::DateTime dateTime);
    // 1.5K, 2M, 1.23B; below 1000 the plain number; the decimal mark of the device culture.
    static std::string FormatNumber(int32_t n);
    // "dd.MM yyyy" of seconds since 1970-01-01 ("05.03 2024").
    static std::string ToFormatedDateTime(int64_t seconds);
    // Whole seconds since 0001-01-01.
    static int64_t InSeconds(engine::DateTime dateTime) {
        return dateTime.ticks() / engine::TimeSpan::TicksPerSecond;
    }

    // `format` filled with {0} = the number and {1} = the chosen form. Russian: forms
    // [one, few, many]; a negative number is an error. English: forms[0] for 1, else forms[1].
    static engine::Result<std::string> DeclOfNumRu(int64_t number, const std::string& format,
                                                   const std::vector<std::string>& forms);
    static engine::Result<std::string> DeclOfNumEn(int64_t number, const std::string& format,
                                                   const std::vector<std::string>& forms);
};
