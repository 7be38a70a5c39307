#pragma once
// A sound asset: its name, its encoded bytes (WAV or Ogg Vorbis) and the facts read from
// them (rate, channels, length). Backends decode the bytes for playback; clips are shared,
// immutable and safe to hold from several sources at once.
#include "engine/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioEncoding { Wav, OggVorbis };

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // Checks the bytes (a complete WAV file, or an Ogg Vorbis stream) and reads its length.
    static Result<AudioClipPtr> fromBytes(std::string name, std::vector<std::uint8_t> bytes);
    // The clip's name is the file name without its extension.
    static Result<AudioClipPtr> fromFile(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    AudioEncoding encoding() const { return encoding_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; }
    // Seconds.
    double length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

  private:
    AudioClip() = default;

    std::string name_;
    std::vector<std::uint8_t> bytes_;
    AudioEncoding encoding_ = AudioEncoding::Wav;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
};

} // namespace engine
