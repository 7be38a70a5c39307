#pragma once
// Hands the device's facts to the foundation's process-wide settings at start: the running
// platform and system language (AppPlatform), the device culture (CultureInfo) from the
// locale, and the folder of data files packed with the app (JsonHelper).
#include "foundation/AppPlatform.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Device;
enum class PlatformKind;
} // namespace engine

struct DeviceWiring {
    static RuntimePlatform PlatformOf(engine::PlatformKind kind);
    // "ru_RU.UTF-8" -> "ru-RU", "de" -> "de"; "C", "POSIX" and "" -> "" (the invariant culture).
    static std::string CultureNameOf(std::string_view locale);

    // Platform, system language and culture from the device and its locale.
    static void ApplyDevice(const engine::Device& device, std::string_view locale);
    static void UsePackagedData(const std::filesystem::path& folder);
};
