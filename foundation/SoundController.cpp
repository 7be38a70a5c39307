/*
 * Maps sound ids to clips and plays them through one audio source. Init comes first: it publishes
 * the instance that SoundC looks up and creates the source that PlaySound needs. The enum, the
 * name table and Clips must keep the same order, because the enum value is the index into both
 * lists.
 */
#include "foundation/SoundController.h"

#include "engine/core/Object.h"
#include "foundation/OwnDebug.h"

#include <array>

namespace {
// A surplus name does not compile, but a shortfall leaves null pointers at the end, which must not
// reach the string building below.
constexpr std::array<const char*, GameSoundCount> kSoundNames = {"M_CloseOrReturnClick",
                                                                 "M_DefaultClick",
                                                                 "M_OpenSettingsClick",
                                                                 "M_OpenShopClick",
                                                                 "M_LaunchStoryClick",
                                                                 "M_OpenPreBookWindowClick",
                                                                 "M_ShopItemClickLow",
                                                                 "M_ShopItemClickHeavy",
                                                                 "B_PhraseClick",
                                                                 "B_DialogChoiceClickRegular",
                                                                 "B_DialogChoiceClickPremium",
                                                                 "B_DialogChoiceClickRegularTimer",
                                                                 "M_CoinAddedToAccount",
                                                                 "M_CalendarGetReward"};
} // namespace

std::string ToString(GameSoundE sound) {
    const int i = static_cast<int>(sound);
    // A value outside the enum becomes its number, so 20 gives "20" and PlaySound can still log
    // it.
    return i >= 0 && i < GameSoundCount ? kSoundNames[static_cast<size_t>(i)] : std::to_string(i);
}

std::vector<engine::AssetRef> SoundController::InterfaceClips() {
    std::vector<engine::AssetRef> clips;
    for (const char* name : kSoundNames)
        clips.push_back({"audio", std::string("sounds/") + name});
    return clips;
}

void SoundController::Init() {
    Instance = this;
    engine::AudioSource& source = object().addComponent<engine::AudioSource>();
    source.setLoop(false);
    source.setVolume(1);
    AudiosS = &source;
}

void SoundController::UpdateSoundStatesFromSettings(bool _sounds_enabled) {
    // Before Init there is no source, and the setting is dropped rather than remembered.
    if (engine::AudioSource* source = AudiosS.get()) source->setVolume(_sounds_enabled ? 1.f : 0.f);
}

void SoundController::PlaySound(GameSoundE _sound) {
    engine::AudioSource* source = AudiosS.get();
    const int i = static_cast<int>(_sound);
    if (!source) return;
    // Clips can be shorter than the enum, so its own size is the limit. With 10 clips, sound 12 is
    // logged and the source is left as it was.
    if (i < 0 || i >= static_cast<int>(Clips.size())) {
        OwnDebug::LogError("No clip for sound " + ToString(_sound));
        return;
    }
    source->setClipRef(Clips[static_cast<size_t>(i)]);
    source->play();
}

void SoundController::onDestroy() {
    // A later controller may have taken over in Init and must stay published when this one goes.
    if (Instance.get() == this) Instance = nullptr;
}

void VersionedSpriteLoader::onEnable() {
    // With fewer than two entries the image keeps its present picture.
    if (engine::Image* target = image.get(); target && sprites.size() > 1) target->setSprite(sprites[1]);
}
