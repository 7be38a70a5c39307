#pragma once
// Small helpers used across the game: countdown and date texts, short number texts, the
// plural-form choosers behind the localisation markup, and a few helpers for screen objects
// and pictures.
#include "engine/base/DateTime.h"
#include "engine/base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Texture.h"

#include <cstdint>
#include <memory>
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

    // Screen objects: switch a component's object, or an object, on or off.
    static void SetActive(engine::Component& component) { component.object().setActive(true); }
    static void SetActive(engine::Component& component, bool on) { component.object().setActive(on); }
    static void SetActive(engine::Object& object) { object.setActive(true); }
    static void SetInactive(engine::Component& component) { component.object().setActive(false); }
    static void SetInactive(engine::Object& object) { object.setActive(false); }
    // Insets of an anchored rectangle from its anchors' edges; each returns the rectangle.
    static engine::Object& SetLeft(engine::Object& rect, float value);   // lower-left offset x = value
    static engine::Object& SetRight(engine::Object& rect, float value);  // upper-right offset x = -value
    static engine::Object& SetTop(engine::Object& rect, float value);    // upper-right offset y = -value
    static engine::Object& SetBottom(engine::Object& rect, float value); // lower-left offset y = value
    // Destroys the object of every child (they go at the end of the frame).
    static void DestroyAllChild(engine::Object& parent);
    // The layout group on that object recomputes at once: both inputs, then both layouts.
    static void CalculateLayoutInput(engine::Object& group);

    // Pictures: a CPU-readable copy of the same size, and a picture of exactly width x
    // height cut from the largest centred area of that aspect ratio, point-sampled. Null
    // for a missing picture or a size below 1.
    static std::shared_ptr<engine::Texture> CreateReadableTexture(const engine::Texture* picture);
    static std::shared_ptr<engine::Texture> MyResize(const engine::Texture* picture, int width, int height);
};
