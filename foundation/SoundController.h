#pragma once
// The game's interface sounds (clicks, choices, rewards): short clips played one at a time
// through one audio source, so a new sound cuts the one still playing. The sound setting
// only sets the volume (0 or 1): playing goes on at volume 0. SoundC::Play is the one way
// any feature plays one.
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

enum class GameSoundE : int32_t {
    M_CloseOrReturnClick = 0,
    M_DefaultClick = 1,
    M_OpenSettingsClick = 2,
    M_OpenShopClick = 3,
    M_LaunchStoryClick = 4,
    M_OpenPreBookWindowClick = 5,
    M_ShopItemClickLow = 6,
    M_ShopItemClickHeavy = 7,
    B_PhraseClick = 8,
    B_DialogChoiceClickRegular = 9,
    B_DialogChoiceClickPremium = 10,
    B_DialogChoiceClickRegularTimer = 11,
    M_CoinAddedToAccount = 12,
    M_CalendarGetReward = 13,
};
constexpr int GameSoundCount = 14;
// "M_DefaultClick" for M_DefaultClick (the clip files of resources/sounds are named so).
std::string ToString(GameSoundE sound);

class SoundController : public engine::Component {
  public:
    static inline engine::Ref<SoundController> Instance;
    // Indexed by GameSoundE; set in the scene.
    std::vector<engine::AssetRef> Clips;
    engine::Ref<engine::AudioSource> AudiosS;

    // Becomes the instance and adds its non-looping source at volume 1.
    void Init();
    void UpdateSoundStatesFromSettings(bool _sounds_enabled);
    void PlaySound(GameSoundE _sound);

    // The clips of resources/sounds, one per GameSoundE in order.
    static std::vector<engine::AssetRef> InterfaceClips();

    void onDestroy() override;
    template <class V> void fields(V& v) { v("Clips", Clips); }
};

struct SoundC {
    static void Play(GameSoundE _sound) {
        if (SoundController* c = SoundController::Instance.get()) c->PlaySound(_sound);
    }
};

// Shows the second of its pictures whenever it is switched on.
class VersionedSpriteLoader : public engine::Component {
  public:
    std::vector<engine::AssetRef> sprites;
    engine::Ref<engine::Image> image;
    void onEnable() override;
    template <class V> void fields(V& v) {
        v("sprites", sprites);
        v("image", image);
    }
};

ENGINE_REGISTER_COMPONENT(SoundController, engine::Component, "SoundController");
ENGINE_REGISTER_COMPONENT(VersionedSpriteLoader, engine::Component, "VersionedSpriteLoader");
