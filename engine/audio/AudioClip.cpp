/*
 * Turns encoded bytes into immutable clips. Loading from disk reads the whole file into memory and
 * hands it to the in-memory path, so both routes pass the same probe and no clip is made from
 * bytes whose format could not be read.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioProbe.h"

#include <fstream>
#include <iterator>

namespace engine {

Result<AudioClipPtr> AudioClip::fromBytes(std::string name, std::vector<std::uint8_t> bytes) {
    auto facts = probeAudio(bytes);
    if (!facts) return fail("audio clip \"" + name + "\": " + facts.error());
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    clip->encoding_ = facts->encoding;
    clip->sampleRate_ = facts->sampleRate;
    clip->channels_ = facts->channels;
    clip->frames_ = facts->frames;
    return AudioClipPtr(std::move(clip));
}

Result<AudioClipPtr> AudioClip::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open audio file " + path.string());
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail("cannot read audio file " + path.string());
    // stem() drops only the last extension: "door.open.wav" gives the name "door.open".
    return fromBytes(path.stem().string(), std::move(bytes));
}

} // namespace engine
