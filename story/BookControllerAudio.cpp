// Music and ambience of the reading session with their fades, the location change, and
// the routines that frame a book's start (the currency panel during the intro, the
// tutorial hint before the first chapter).
#include "engine/base/Log.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"

#include <algorithm>
#include <cctype>

namespace {

// Fades one music source and one ambience source from clip to clip. A change resets its
// SourceSwitch and restarts or starts a routine, which calls the step method once a frame until
// that returns false. What reaches a source during a fade is the fade level times a multiplier, so
// muting and fading stay independent. At a book's start, FinishIntroMode runs the tutorial
// routine, which ends in RunAfterFinishIntroMode; the flag set there releases the routine that hid
// the resource panel.
const char* moodClipName(EMusicType music) {
    switch (music) {
    case EMusicType::Adventure:
        return "adventure";
    case EMusicType::Romantic:
        return "romantic";
    case EMusicType::Drama:
        return "drama";
    case EMusicType::Battle:
        return "battle";
    case EMusicType::Fear:
        return "fear";
    case EMusicType::Silence:
        break;
    }
    return "";
}

} // namespace

// Despite their names, the multipliers let sound through at 1 and mute it at 0. They are stored as
// well as applied, because a running fade multiplies by them on its next step and would otherwise
// undo the change.
void BookController::UpdateSoundStatesFromSettings(bool _sounds_enabled, bool _music_enabled) {
    HideSoundVolumeMultiplier = _sounds_enabled ? 1.0f : 0.0f;
    HideMusicVolumeMultiplier = _music_enabled ? 1.0f : 0.0f;
    if (auto* music = MusicAudioS.get()) music->setVolume(HideMusicVolumeMultiplier);
    if (auto* ambience = LocationIdleAudioS.get()) ambience->setVolume(HideSoundVolumeMultiplier);
}

void BookController::PauseSoundsAndMusic() {
    if (auto* music = MusicAudioS.get()) music->pause();
    if (auto* ambience = LocationIdleAudioS.get()) ambience->pause();
}

void BookController::ContinueSoundsAndMusic() {
    if (auto* music = MusicAudioS.get()) music->resume();
    if (auto* ambience = LocationIdleAudioS.get()) ambience->resume();
}

void BookController::StopSoundsAndMusic() {
    if (auto* music = MusicAudioS.get()) music->stop();
    if (auto* ambience = LocationIdleAudioS.get()) ambience->stop();
}

// Coming back reads the saved settings instead of assuming 1, so music the player had switched off
// stays silent. The clips keep running at volume 0 in the meantime. If either source is missing,
// nothing changes, not even the multipliers.
void BookController::SwitchSoundsStateBecauseOfAd(bool _audio_state) {
    auto* music = MusicAudioS.get();
    auto* ambience = LocationIdleAudioS.get();
    if (!music || !ambience) return;
    if (_audio_state) {
        const SettingsData settings = SaveLoad->Data.Settings.value_or(SettingsData{});
        HideMusicVolumeMultiplier = settings.MusicIsEnable ? 1.0f : 0.0f;
        HideSoundVolumeMultiplier = settings.SoundIsEnable ? 1.0f : 0.0f;
    } else {
        HideMusicVolumeMultiplier = 0;
        HideSoundVolumeMultiplier = 0;
    }
    music->setVolume(HideMusicVolumeMultiplier);
    ambience->setVolume(HideSoundVolumeMultiplier);
}

// The mood is recorded even when the object is inactive; in that case a running switch is stopped
// and no new one starts.
void BookController::ChangeMusic(EMusicType _music) {
    CurrentMusic = _music;
    // Every change is a new switch from the source's level at that moment. A switch running
    // is restarted in place with the new aim: the steps are those of a new routine.
    musicStep_ = {};
    musicStep_.music = _music;
    if (musicSwitch && object().activeInHierarchy())
        if (engine::RoutineHandle restarted = restartRoutine(musicSwitch)) {
            musicSwitch = restarted;
            return;
        }
    // Reached when no switch exists, the object is inactive, or the restart gave back an empty
    // handle. The old routine must stop first, since two of them would step the same musicStep_
    // and fade at double speed.
    if (musicSwitch) musicSwitch.stop();
    if (object().activeInHierarchy()) musicSwitch = startRoutine(musicSwitchRoutine());
}

engine::Routine BookController::musicSwitchRoutine() {
    while (stepMusicSwitch())
        co_await engine::nextFrame();
}

// Phases fall through within one call when there is nothing to wait for, so the Begin call also
// makes the first fade step. True means "call again next frame".
bool BookController::stepMusicSwitch() {
    using Phase = SourceSwitch::Phase;
    SourceSwitch& step = musicStep_;
    if (step.phase == Phase::Begin) {
        step.source = MusicAudioS.get();
        if (!step.source) return false;
        // The source's volume already contains the multiplier. With music muted the level starts
        // at 0, so the fade-out is skipped and the clip changes at once.
        step.level = step.source->volume();
        step.phase = Phase::Out;
    }
    engine::AudioSource& source = *step.source;
    if (step.phase == Phase::Out) {
        // Towards silence the music dies away over a second; a new mood takes a quarter.
        const float fadeOut = step.music == EMusicType::Silence ? 1.0f : 4.0f;
        if (step.level > 0) {
            // Clamping gives an exact 0 for the test above to end on. At full level with frames of
            // 0.0625 s, a new mood takes off 0.25 a frame and is silent after four; Silence takes
            // off 0.0625 and needs sixteen.
            step.level = std::max(0.0f, step.level - frameTime() * fadeOut);
            source.setVolume(HideMusicVolumeMultiplier * step.level);
            return true;
        }
        if (step.music == EMusicType::Silence) {
            source.stop();
            step.phase = Phase::Last;
            return true;
        }
        // Reached only at level 0, on the frame after the volume was set to 0, so the old clip is
        // never cut off audibly.
        source.setClip(BundlesC->GetMusicClip(moodClipName(step.music)));
        source.play();
        step.phase = Phase::In;
    }
    if (step.phase == Phase::In) {
        if (step.level < 1) {
            step.level = std::min(1.0f, step.level + frameTime() * 4.0f);
            source.setVolume(HideMusicVolumeMultiplier * step.level);
            return true;
        }
        step.phase = Phase::Last;
        return true;
    }
    return false; // the frame after the last step
}

void BookController::ChangeLocationSprite(const std::string& locationAid) {
    CurrentLocationAID = locationAid;
    if (screen()) screen()->ChangleLocation(locationAid, false);
}

// The step is reset but AmbienceLevel is not. A change arriving during a fade-in at 0.5 therefore
// fades out from 0.5 rather than jumping to full volume.
void BookController::ChangeLocationIdle(const std::string& locationAid) {
    AmbienceTargetAID = locationAid;
    if (ambienceSwitch && AmbienceFadingOut) return; // the running fade takes the new location
    ambienceStep_ = {};
    if (ambienceSwitch && object().activeInHierarchy())
        if (engine::RoutineHandle restarted = restartRoutine(ambienceSwitch)) {
            ambienceSwitch = restarted;
            return;
        }
    if (ambienceSwitch) ambienceSwitch.stop();
    if (object().activeInHierarchy()) ambienceSwitch = startRoutine(ambienceSwitchRoutine());
}

engine::Routine BookController::ambienceSwitchRoutine() {
    while (stepAmbienceSwitch())
        co_await engine::nextFrame();
}

bool BookController::stepAmbienceSwitch() {
    using Phase = SourceSwitch::Phase;
    SourceSwitch& step = ambienceStep_;
    // Kept apart from the source's volume, which is 0 while sounds are off and would lose the real
    // level. Unlike the music, the ambience therefore runs its full fade even when muted.
    float& level = AmbienceLevel; // 1 unless a switch was stopped half-way
    if (step.phase == Phase::Begin) {
        step.source = LocationIdleAudioS.get();
        if (!step.source) return false;
        AmbienceFadingOut = true;
        step.phase = Phase::Out;
    }
    engine::AudioSource& source = *step.source;
    if (step.phase == Phase::Out) {
        if (level > 0) {
            level = std::max(0.0f, level - frameTime() * 4.0f);
            source.setVolume(HideSoundVolumeMultiplier * level);
            return true;
        }
        AmbienceFadingOut = false;
        // The target is read only now, after the fade-out. Changes to B and then C while A dies
        // away load C alone.
        const std::string locationAid = AmbienceTargetAID;
        // Neither an empty clip nor a thrown std::exception ends the switch: the fade-in still
        // runs and brings AmbienceLevel back to 1 for the next change.
        try {
            if (engine::AudioClipPtr clip = BundlesC->GetLocationIdle(locationAid)) {
                source.setClip(std::move(clip));
                source.play();
            }
        } catch (const std::exception& e) {
            engine::log::info("no ambience for location " + locationAid + ": " + e.what());
        }
        step.phase = Phase::In;
    }
    if (step.phase == Phase::In) {
        if (level < 1) {
            level = std::min(1.0f, level + frameTime() * 4.0f);
            source.setVolume(HideSoundVolumeMultiplier * level);
            return true;
        }
        step.phase = Phase::Last;
        return true;
    }
    return false; // the frame after the last step
}

engine::Routine BookController::checkIntroModeRoutine() {
    IBookScreen* watched = screen();
    if (!watched || !watched->HasResourcePanel()) co_return;
    watched->SetResourcePanelActive(false);
    co_await engine::waitUntil([this] { return isIntroModeFinished; });
    // The screen may have been replaced during the wait. The pointers are compared first, so the
    // old one is not dereferenced unless it is still the current screen.
    if (screen() == watched && watched->HasResourcePanel()) watched->SetResourcePanelActive(true);
}

void BookController::FinishIntroMode() {
    if (object().activeInHierarchy()) startRoutine(tutorialRoutine());
}

engine::Routine BookController::tutorialRoutine() {
    if (screen()) screen()->SetUnsensoredHideNextPanelActive(true);
    services_->ShowTutorialHint();
    co_await engine::waitWhile([this] { return services_->IsTutorialDisplay(); });
    co_await engine::nextFixedStep();
    RunAfterFinishIntroMode();
}

// Load calls back synchronously, so the chapter-start snapshot is taken after the flow has reached
// the entry point. The flag comes last, which keeps the resource panel hidden until all of this is
// done.
void BookController::RunAfterFinishIntroMode() {
    FlowPlayer.Load(GetEntryPoint());
    SaveSnapshot(ESnapshotType::LastChapterStart);
    if (AIReader::instance) AIReader::instance->StartReading();
    isIntroModeFinished = true;
}
