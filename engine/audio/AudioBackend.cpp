/*
 * Holds the one audio backend in use, silent until another is installed, and counts installs so
 * that voice holders can notice a change.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SilentAudioBackend.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::Records::None);
    return backend;
}

std::uint64_t generation = 1;

} // namespace

AudioBackend& audioBackend() {
    return *installed();
}

std::uint64_t audioBackendGeneration() { return generation; }

// The previous backend is destroyed by the assignment, so references from audioBackend() and old
// voice ids must not be used afterwards.
AudioBackend& installAudioBackend(std::unique_ptr<AudioBackend> backend) {
    installed() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>(SilentAudioBackend::Records::None);
    ++generation;
    return *installed();
}

} // namespace engine
