#pragma once
// What the game asked of the device, in order: links, quits, shares, picker requests and
// the like. Every call is recorded, in the app as in tests, so tests assert on it.
#include <string>
#include <vector>

namespace engine {

enum class DeviceCallKind {
    OpenLink,        // args: the opener's argument vector
    OpenLinkRefused, // args: the address as given
    Quit,
    KeepAwake, // args: "1" or "0"
    Clipboard, // args: the text
    Share,     // args: title, text
    ShareLink, // args: text, link
    ReviewPrompt,
    GalleryPicker, // args: title, media type
    ImageCropper,  // args: source path, "aspectW:aspectH", "WxH"
    Camera,
};

struct DeviceCall {
    DeviceCallKind kind;
    std::vector<std::string> args;
};

class DeviceLog {
  public:
    void record(DeviceCallKind kind, std::vector<std::string> args = {});
    const std::vector<DeviceCall>& calls() const { return calls_; }
    std::size_t count(DeviceCallKind kind) const;
    // The latest call of that kind, or null.
    const DeviceCall* last(DeviceCallKind kind) const;
    void clear() { calls_.clear(); }

  private:
    std::vector<DeviceCall> calls_;
};

} // namespace engine
