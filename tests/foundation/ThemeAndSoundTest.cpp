// The theme toggle with its colour fade and sprite swap, and the interface sound controller.
#include "UnitsFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/Image.h"
#include "foundation/ThembleItem.h"
#include "foundation/ThemeController.h"

namespace units_test {
namespace {

using engine::Color;

// Red runs from 1 to 0 between the two colours, so the progress of a fade can be read from that
// channel alone.
const Color kLight{1, 1, 1, 1}, kDark{0, 0, 0.2f, 1};

// Colours and sprites take their ids from one shared counter, so the order of the Add calls
// decides them: the first sprite gets id 1, not 0. The Set calls below rely on these ids.
ThemeSO twoThemes() {
    ThemeSO so;
    so.AddColor();  // id 0: the background
    so.AddSprite(); // id 1: the bookmark
    so.AddTheme();
    so.AddTheme();
    so.SetColor(kLight, ThemeSO::LightThemeId, 0);
    so.SetColor(kDark, ThemeSO::DarkThemeId, 0);
    so.SetSprite({"sprite", "QuorelleLoveStoriesSprites/heart_icon0"}, ThemeSO::LightThemeId, 1);
    return so; // the dark theme has no picture for id 1
}

class Theme : public UnitTest {
  protected:
    ThemeController* controller = nullptr;
    void SetUp() override {
        engine::Object& o = engine->createObject("Theme");
        auto& c = o.addComponent<ThemeController>();
        c.theme = twoThemes();
        controller = &c;
    }
    // The Image goes on before the ThembleImage, so the item has a graphic to work on. Only the
    // sprite id is set; the colour is left at its default, which the tests below see resolve to
    // colour id 0.
    ThembleImage& themable(const std::string& name) {
        engine::Object& o = engine->createObject(name, canvas);
        o.addComponent<engine::Image>();
        auto& item = o.addComponent<ThembleImage>();
        item.TISprite = std::make_shared<ThembleItemSprite>(1);
        return item;
    }
    static Color colorOf(ThembleItem& t) { return t.graphic()->color(); }
    static std::string spriteOf(ThembleImage& t) {
        auto s = t.getComponent<engine::Image>()->sprite();
        return s ? s->name : "";
    }
};

TEST_F(Theme, TheAssetBuildsItsThemesFromTheNameLists) {
    const ThemeSO so = twoThemes();
    EXPECT_EQ(so.nextID, 2);
    ASSERT_EQ(so.ColorNames.size(), 1u);
    EXPECT_EQ(so.ColorNames[0].Name, "Color 0");
    // The number in the name is the shared id, not the place in the list, so the first sprite is
    // "Sprite 1". Themes are numbered apart from it: the second is "Theme 1" although nextID has
    // reached 2.
    EXPECT_EQ(so.SpriteNames[0].Name, "Sprite 1");
    ASSERT_EQ(so.Themes.size(), 2u);
    EXPECT_EQ(so.Themes[1].Name, "Theme 1");
    EXPECT_EQ(so.GetColor(1, 0)->Color, kDark);
    // A known id without a picture still has an entry, only an empty one, whereas an unknown id
    // such as 7 gives a null pointer. Callers need to tell the two apart before they dereference.
    EXPECT_TRUE(so.GetSprite(1, 1)->Sprite.empty());
    EXPECT_EQ(so.GetColor(1, 7), nullptr);
}

TEST_F(Theme, StartsLightAndNeverFollowsTheSystem) {
    EXPECT_FALSE(controller->isDarkTheme);
    EXPECT_FALSE(controller->_useSystemTheme);
    EXPECT_FALSE(controller->IsNativeDarkTheme());
    EXPECT_EQ(controller->CurrentTheme()->Id, ThemeSO::LightThemeId);
    // Coming back from a pause is a natural moment to read the system setting again, so a pause
    // and a resume, each with its own frame, must leave the theme as it was.
    engine->postApplicationPause(true);
    step();
    engine->postApplicationPause(false);
    step();
    EXPECT_FALSE(controller->isDarkTheme);
}

TEST_F(Theme, ToggleFadesColoursOverFadeTimeAndSwapsSpritesAtOnce) {
    ThembleImage& item = themable("Background");
    // The item takes on the current theme during its first frame, so without this step there would
    // be no light colour to fade from.
    step();
    EXPECT_EQ(colorOf(item), kLight);
    EXPECT_EQ(spriteOf(item), "QuorelleLoveStoriesSprites/heart_icon0");

    int changes = 0;
    controller->OnChangeTheme.add([&] { ++changes; });
    controller->ToggleTheme();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->CurrentTheme()->Id, ThemeSO::DarkThemeId);
    EXPECT_EQ(colorOf(item), kLight) << "the fade starts at the colour it had";
    EXPECT_EQ(spriteOf(item), "") << "the dark theme has no picture for the id";
    // Six frames make 0.1875 s, so a frame is 1/32 s. Red is then 1 - 0.46875 = 0.53125. Seven
    // more frames reach 0.40625 s, just past the end, where the colour must equal the target
    // exactly.
    step(6); // 0.1875 s of 0.4 s
    EXPECT_NEAR(colorOf(item).r, 1 - 0.1875f / 0.4f, 1e-4);
    step(7); // past 0.4 s
    EXPECT_EQ(colorOf(item), kDark);
}

TEST_F(Theme, TwoTogglesWithinTheFadeEndOnTheSecondTheme) {
    ThembleImage& item = themable("Background");
    step();
    controller->ToggleTheme();
    // Four frames are 0.125 s, so the second toggle arrives when the first fade is less than a
    // third done. The 20 frames after it, 0.625 s, outlast either fade; if the first one were
    // still running, it could leave the item dark.
    step(4);
    controller->ToggleTheme();
    step(20);
    EXPECT_EQ(colorOf(item), kLight);
    EXPECT_EQ(spriteOf(item), "QuorelleLoveStoriesSprites/heart_icon0");
}

TEST_F(Theme, SwitchedOffDuringAChangeKeepsItsOldColourUntilTheNext) {
    ThembleImage& item = themable("Background");
    step();
    // An inactive item misses the change, and being switched on again does not make it catch up:
    // it stays light under a dark theme even after 20 more frames. Only the next toggle brings it
    // back in line.
    item.object().setActive(false);
    controller->ToggleTheme();
    step(20);
    item.object().setActive(true);
    step(20);
    EXPECT_EQ(colorOf(item), kLight);
    controller->ToggleTheme(); // back to light: no visible change
    // There is no frame between these two toggles, so the fade to light has no time to show and
    // the last theme requested wins.
    controller->ToggleTheme(); // dark again
    step(20);
    EXPECT_EQ(colorOf(item), kDark);

    ThembleImage& late = themable("Late");
    step();
    EXPECT_EQ(colorOf(late), kDark) << "a component made after a change starts in the current theme";
}

TEST_F(Theme, ANewColourHolderRecoloursAtOnce) {
    // A colour can also be added once the themes exist: the new id is usable in the light theme
    // straight away. It is 2 because the fixture has used up 0 and 1.
    controller->theme.AddColor(); // id 2
    controller->theme.SetColor({1, 0, 0, 1}, ThemeSO::LightThemeId, 2);
    ThembleImage& item = themable("Badge");
    step();
    auto holder = std::make_shared<ThembleItemColor>(2);
    // The colour is checked without a frame in between: a new holder applies at once, while a
    // theme change fades.
    item.SetTIColor(holder);
    EXPECT_EQ(colorOf(item), (Color{1, 0, 0, 1}));
    // With ChangeColor off the item ignores the toggle, so it keeps its red even after more frames
    // than a fade takes.
    item.ChangeColor = false;
    controller->ToggleTheme();
    step(20);
    EXPECT_EQ(colorOf(item), (Color{1, 0, 0, 1})) << "colour changes are off";
}

class Sound : public UnitTest {
  protected:
    engine::SilentAudioBackend* audio = nullptr;
    SoundController* sound = nullptr;
    void SetUp() override {
        // The backend is handed over to the engine's audio layer and reached afterwards through
        // the returned reference. The cast is valid only because that reference is the very
        // SilentAudioBackend passed in.
        audio = &static_cast<engine::SilentAudioBackend&>(
            engine::installAudioBackend(std::make_unique<engine::SilentAudioBackend>()));
        engine::attachAudio(*engine);
        // Sprites through the UI assets, the interface sounds from the packed resources.
        engine->setAssetResolver([this](const engine::AssetRef& ref) -> std::shared_ptr<void> {
            // The result is null for an asset that is not audio, for a path the resources do not
            // hold and for a file that cannot be read as a clip.
            if (ref.kind != "audio") return nullptr;
            const engine::ResourceEntry* e = sourceResources().findByPath(ref.path, engine::AssetKind::Audio);
            if (!e) return nullptr;
            auto clip = engine::AudioClip::fromFile(e->file);
            // A shared_ptr<void> cannot take a pointer to const, so the const is cast away just
            // for the handover; the tests resolve the clip as const again.
            return clip ? std::const_pointer_cast<engine::AudioClip>(*clip) : nullptr;
        });
        engine::Object& o = engine->createObject("Sound");
        sound = &o.addComponent<SoundController>();
        // The clip list is filled before Init() runs, and the resolver is already in place by
        // then, so the clips can be resolved from the start.
        sound->Clips = SoundController::InterfaceClips();
        sound->Init();
    }
    // This is the full history of started sounds, oldest first, including those cut off later. The
    // counts expected in a test therefore add up over its whole length.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& e : audio->eventsOf(engine::SilentAudioBackend::EventKind::Play))
            out.push_back(e.clip);
        return out;
    }
};

TEST_F(Sound, EverySoundHasItsClip) {
    // The size is asserted first because the loop indexes Clips by enum value. The list has to
    // follow the order of GameSoundE, with each file under sounds/ named exactly like its
    // enumerator.
    ASSERT_EQ(sound->Clips.size(), static_cast<size_t>(GameSoundCount));
    for (int i = 0; i < GameSoundCount; ++i) {
        const std::string name = ToString(static_cast<GameSoundE>(i));
        EXPECT_TRUE(sound->Clips[i].resolve<const engine::AudioClip>()) << name;
        EXPECT_EQ(sound->Clips[i].path, "sounds/" + name);
    }
}

TEST_F(Sound, OneSoundCutsThePreviousAndTheSettingSetsTheVolume) {
    ASSERT_EQ(SoundController::Instance.get(), sound);
    EXPECT_FALSE(sound->AudiosS->loop());
    EXPECT_FLOAT_EQ(sound->AudiosS->volume(), 1);
    SoundC::Play(GameSoundE::M_CalendarGetReward); // 0.3 s long
    // Two frames are about 0.06 s, so the 0.3 s clip is still playing when the click starts and
    // really is cut off. Both starts stay in the history, but voice 1 now holds the click.
    step(2);
    SoundC::Play(GameSoundE::M_DefaultClick);
    step();
    EXPECT_EQ(played(), (std::vector<std::string>{"M_CalendarGetReward", "M_DefaultClick"}));
    EXPECT_EQ(audio->clip(1) ? audio->clip(1)->name() : "", "M_DefaultClick")
        << "at most one sound at a time";

    // Switching the setting off mutes the source without blocking Play, so the history still grows
    // from 2 to 3.
    sound->UpdateSoundStatesFromSettings(false);
    SoundC::Play(GameSoundE::M_DefaultClick);
    step();
    EXPECT_EQ(played().size(), 3u) << "playing goes on at volume 0";
    EXPECT_FLOAT_EQ(sound->AudiosS->volume(), 0);
    EXPECT_FLOAT_EQ(audio->volume(1), 0);
    sound->UpdateSoundStatesFromSettings(true);
    step();
    EXPECT_FLOAT_EQ(audio->volume(1), 1) << "switching on affects the current sound";

    SoundC::Play(GameSoundE::M_DefaultClick);
    // Both plays are recorded although no frame separates them, which takes the history from 3 to
    // 5.
    SoundC::Play(GameSoundE::M_DefaultClick);
    EXPECT_EQ(played().size(), 5u) << "a second click restarts the source";
}

} // namespace
} // namespace units_test
