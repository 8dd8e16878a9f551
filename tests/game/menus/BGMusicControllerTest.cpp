/*
 * Checks the music object that lives on across scene loads: one copy survives, tracks switch and
 * restart, and fades, mute and volume act on the music source. It also checks what quitting does
 * to a trial in progress. Most tests load a small scene, run a frame so the object can set itself
 * up, and reach it through Instance. The last test uses the game's own splash scene instead.
 */
#include "game/menus/BGMusicController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/StaticVariables.h"
#include "support/CoreFixture.h"
#include "support/GameFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using game::BGMusicController;

// Seconds per step; the fade test also derives its tolerance from it.
constexpr float kDt = 0.02f;

// The music object as scenes hold it: the click source first, then the music
// source, with short tones standing in for the tracks.
std::string MusicObject(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "AudioSource"},
      {"type": "AudioSource", "fields": {"loop": true}},
      {"type": "BGMusicController", "fields": {
        "MenuClip": "Menu", "GamePlayClip": "Drive", "Click_AudioClip": "Click",
        "ClickAS": {"object": ")" +
           name + R"(", "component": "AudioSource"}}}]})";
}

class BGMusicControllerTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        WriteFile("sounds/Menu.json",
                  R"({"length": 3, "layers": [{"wave": "sine", "freq": 330}]})");
        WriteFile("sounds/Drive.json",
                  R"({"length": 2, "layers": [{"wave": "saw", "freq": 220}]})");
        WriteFile("sounds/Click.json",
                  R"({"length": 0.1, "layers": [{"wave": "square", "freq": 900}]})");
        WriteScene("Menu", R"({"objects": [)" + MusicObject("BGMusic") + "]}");
        // The copy has another name, so a lookup by name can tell the survivor from the newcomer.
        WriteScene("MenuAgain", R"({"objects": [)" + MusicObject("BGMusicCopy") + "]}");
        WriteScene("Plain", R"({"objects": [{"name": "Nothing"}]})");
        WriteBuildList({"Menu", "MenuAgain", "Plain"});
    }

    BGMusicController* Music() { return BGMusicController::Instance(); }
    AudioSource* ClickSource() { return Music()->ClickAS.Get(); }
    // Depends on the order in MusicObject: index 0 is the click source and 1 the music source.
    AudioSource* MusicSource() { return Music()->gameObject()->GetComponents<AudioSource>()[1]; }
    void Seconds(float s) { eng().RunFor(s, kDt); }
};

TEST_F(BGMusicControllerTest, TheFirstCopyStaysAndLaterCopiesRemoveThemselves) {
    Load("Menu");
    RunMarked(1);
    BGMusicController* first = Music();
    ASSERT_NE(first, nullptr);
    // This scene has no music object, so an instance found afterwards must have come through the
    // load.
    Load("Plain");
    RunMarked(1);
    EXPECT_EQ(Music(), first) << "the music object survives scene loads";
    Load("MenuAgain");
    RunMarked(1);
    EXPECT_EQ(Music(), first);
    EXPECT_EQ(GameObject::Find("BGMusicCopy"), nullptr);
    EXPECT_NE(GameObject::Find("BGMusic"), nullptr);
}

TEST_F(BGMusicControllerTest, TheMenuTrackStartsFromItsBeginningWhenTheMenuStarts) {
    Load("Menu");
    RunMarked(1);
    Music()->ChangeMusicClip_Menu();
    EXPECT_EQ(MusicSource()->clip, Music()->MenuClip);
    EXPECT_TRUE(MusicSource()->isPlaying());
    Seconds(1.5f);
    // The track must be well past its start here, or the check for a restart below would prove
    // nothing.
    EXPECT_GT(MusicSource()->time(), 1.0f);

    // A reloaded menu brings a copy, which goes; the menu tells the survivor to play.
    Load("MenuAgain");
    RunMarked(1);
    Music()->ChangeMusicClip_Menu();
    EXPECT_EQ(MusicSource()->clip.name(), "Menu");
    EXPECT_TRUE(MusicSource()->isPlaying());
    EXPECT_LT(MusicSource()->time(), 0.05f);
    EXPECT_FALSE(ClickSource()->isPlaying()) << "tracks play on the music source only";
}

TEST_F(BGMusicControllerTest, TheGameplayTrackReplacesTheMenuTrack) {
    Load("Menu");
    RunMarked(1);
    Music()->ChangeMusicClip_Menu();
    Seconds(0.5f);
    Music()->ChangeMusicClip_GamePlay();
    EXPECT_EQ(MusicSource()->clip.name(), "Drive");
    EXPECT_TRUE(MusicSource()->isPlaying());
    // Within two steps of the start, so the new track doesn't carry on from the menu track's
    // position.
    EXPECT_LT(MusicSource()->time(), 0.05f);
}

TEST_F(BGMusicControllerTest, TheClickPlaysOnTheClickSource) {
    Load("Menu");
    RunMarked(1);
    Music()->PlayClickSound();
    EXPECT_TRUE(ClickSource()->isPlaying());
    EXPECT_FALSE(MusicSource()->isPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(ClickSource()->isPlaying()) << "the click clip is 0.1 s long";
}

TEST_F(BGMusicControllerTest, FadesRunFromFixedLevelsOnRealTime) {
    // Out goes from 0.25 to 0 in half a second, and in goes from 0 to 0.25 in two.
    struct Case {
        const char* name;
        void (BGMusicController::*fade)();
        float from, to, seconds;
    } cases[] = {{"out", &BGMusicController::FadeMusicOut, 0.25f, 0.0f, 0.5f},
                 {"in", &BGMusicController::FadeMusicIn, 0.0f, 0.25f, 2.0f}};
    Load("Menu");
    RunMarked(1);
    // Scaled time stands still at 0, so a fade driven by it would never move.
    engine::Time::SetTimeScale(0);  // a paused game still fades
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Music()->SetMusicVolume(0.8f);  // the saved volume plays no part
        (Music()->*c.fade)();
        RunMarked(1);
        // One frame has already passed, so the volume may be one step off: 0.25 * 0.02 / 0.5 =
        // 0.01 for the fade out and 0.0025 for the fade in.
        EXPECT_NEAR(MusicSource()->volume(), c.from, 0.25f * kDt / c.seconds + 1e-4f);
        Seconds(c.seconds / 2);
        // Half way, both fades should be at 0.125.
        EXPECT_NEAR(MusicSource()->volume(), (c.from + c.to) / 2, 0.03f);
        Seconds(c.seconds / 2 + 0.1f);
        EXPECT_FLOAT_EQ(MusicSource()->volume(), c.to);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(MusicSource()->volume(), c.to) << "a fade runs once";
    }
}

TEST_F(BGMusicControllerTest, ANewFadeOrAVolumeChoiceStopsTheRunningFade) {
    Load("Menu");
    RunMarked(1);
    Music()->FadeMusicIn();
    Seconds(0.1f);
    Music()->FadeMusicOut();
    // Longer than the 2 s fade in, so one still running would have brought the volume back up to
    // 0.25 by now.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(MusicSource()->volume(), 0.0f) << "the fade in must not come back";

    Music()->FadeMusicIn();
    Seconds(0.5f);
    // Set half a second into the fade in; the wait after it runs past the point where that fade
    // would have ended.
    Music()->SetMusicVolume(0.9f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(MusicSource()->volume(), 0.9f);
}

TEST_F(BGMusicControllerTest, MuteAndMasterVolume) {
    Load("Menu");
    RunMarked(1);
    Music()->SetMusicMute(true);
    EXPECT_TRUE(MusicSource()->mute());
    // Mute belongs to the music source alone, whereas the listener volume below applies to
    // everything heard.
    EXPECT_FALSE(ClickSource()->mute());
    Music()->SetMusicMute(false);
    EXPECT_FALSE(MusicSource()->mute());
    Music()->SetAudioListener(0.3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
}

TEST_F(BGMusicControllerTest, WithoutAMusicSourceNothingPlays) {
    // A controller with no audio sources at all. Each call must do nothing, and must not add a
    // source of its own.
    WriteScene("Bare", R"({"objects": [{"name": "BGMusic", "components": [
      {"type": "BGMusicController", "fields": {"MenuClip": "Menu"}}]}]})");
    WriteBuildList({"Bare"});
    Load("Bare");
    RunMarked(1);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->MusicSource(), nullptr);
    Music()->ChangeMusicClip_Menu();
    Music()->FadeMusicOut();
    Music()->PlayClickSound();
    // Covers the full half second of the fade out, in case it would touch the volume later.
    Seconds(0.6f);
    EXPECT_TRUE(Music()->gameObject()->GetComponents<AudioSource>().empty());
}

// The program quitting after a play-once level was started with a trial vehicle.
class BGMusicControllerQuitTest : public testing_support::GameFixture {};

TEST_F(BGMusicControllerQuitTest, QuittingEndsThePlayOnceLevelAndTheTrial) {
    using engine::Prefs;
    using game::StaticVariables;
    Load("Splash");
    Frames(1);
    ASSERT_NE(BGMusicController::Instance(), nullptr);
    // Sets up a trial in progress: vehicle 2 is in use and its trial key is set, while the last
    // vehicle the player selected is 1.
    Prefs::SetInt("LevelTrialAwardedPrefs", 1);
    Prefs::SetInt("LastSelectedVehicle", 1);
    Prefs::SetInt("VehicleTrialPrefsPV2", 1);
    StaticVariables::ModeID = 0;
    StaticVariables::VehicleID = 2;
    eng().Shutdown();
    // The default of -1 separates a key that was reset to 0 from one that is missing.
    EXPECT_EQ(eng().prefs().GetInt("LevelTrialAwardedPrefs", -1), 0);
    EXPECT_EQ(eng().prefs().GetInt("VehicleTrialPrefsPV2", -1), 0);
    // The trial vehicle gives way to the last selected one.
    EXPECT_EQ(StaticVariables::VehicleID, 1);
}

}  // namespace
