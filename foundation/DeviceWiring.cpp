/*
 * Translates device facts into the forms the foundation's global settings take, then stores them
 * there. ApplyDevice uses the two pure conversions above it; UsePackagedData is independent of
 * them.
 */
#include "foundation/DeviceWiring.h"

#include "engine/device/Device.h"
#include "foundation/Culture.h"
#include "foundation/JsonHelper.h"

#include <cctype>

RuntimePlatform DeviceWiring::PlatformOf(engine::PlatformKind kind) {
    switch (kind) {
    case engine::PlatformKind::Android:
        return RuntimePlatform::Android;
    case engine::PlatformKind::IPhone:
        return RuntimePlatform::IPhonePlayer;
    case engine::PlatformKind::WindowsEditor:
        return RuntimePlatform::WindowsEditor;
    case engine::PlatformKind::MacEditor:
        return RuntimePlatform::OSXEditor;
    default:
        return RuntimePlatform::Other;
    }
}

std::string DeviceWiring::CultureNameOf(std::string_view locale) {
    // Cuts off encoding and modifier: "de_DE@euro" leaves "de_DE". Without either, find_first_of
    // gives npos and substr keeps the whole text.
    size_t end = locale.find_first_of(".@");
    std::string_view head = locale.substr(0, end);
    if (head.empty() || head == "C" || head == "POSIX") return "";
    std::string name;
    bool territory = false;
    // Letters before the first separator become lower case and those after it upper case, to fit
    // the exact lookup in CultureInfo::Get.
    for (char c : head) {
        if (c == '_' || c == '-') {
            territory = true;
            name += '-';
        } else {
            // std::toupper and std::tolower are undefined for negative char values, hence the
            // unsigned step.
            auto u = static_cast<unsigned char>(c);
            name += static_cast<char>(territory ? std::toupper(u) : std::tolower(u));
        }
    }
    return name;
}

void DeviceWiring::ApplyDevice(const engine::Device& device, std::string_view locale) {
    AppPlatform::SetCurrent(PlatformOf(device.platform()));
    AppPlatform::SetSystemLanguage(static_cast<int>(device.systemLanguage()));
    CultureInfo::SetCurrent(CultureNameOf(locale));
}

void DeviceWiring::UsePackagedData(const std::filesystem::path& folder) {
    JsonHelper::dataFolder = folder.generic_string();
}
