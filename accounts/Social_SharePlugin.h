#pragma once
// The share class of the device: hands a text and a link to the device's share operation.
// The device's native side then tells the plug-in receiver that the share was made.
#include <string>

class Social_SharePlugin {
  public:
    std::string packageName; // of the device's share class, a setting
    std::string className = "Share";

    void Share(const std::string& text, const std::string& link);
};
