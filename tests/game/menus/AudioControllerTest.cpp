/*
 * Checks that sound effects and the button click play on separate sources, so that stopping the
 * effects leaves the click alone. The fixture writes short generated sounds and a scene that names
 * them, and the tests play clips and step time to see which source is still sounding.
 */
#include "game/menus/AudioController.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "support/CoreFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::AudioController;

// Seconds per step, so a clip of 0.2 s lasts ten steps.
constexpr float kDt = 0.02f;

class AudioControllerTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The lengths matter: the layering test needs Long to outlast Short by a clear margin.
        WriteFile("sounds/Short.json",
                  R"({"length": 0.2, "layers": [{"wave": "sine", "freq": 500}]})");
        WriteFile("sounds/Long.json", R"({"length": 0.6, "layers": [{"wave": "noise"}]})");
        WriteFile("sounds/Tick.json",
                  R"({"length": 0.1, "layers": [{"wave": "square", "freq": 900}]})");
        // The click source is on a child object, so looking up an AudioSource by object gives a
        // different one for each field.
        WriteScene("Level", R"({"objects": [{"name": "Audio", "components": [
          {"type": "AudioSource"},
          {"type": "AudioSource"},
          {"type": "AudioController", "fields": {
            "ASourceSFX": {"object": "Audio", "component": "AudioSource"},
            "ClickAS": {"object": "Audio/Click", "component": "AudioSource"},
            "Click_AudioClip": "Tick", "ObstacleHitSFX": "Short", "CheckPointPick_SFX": "Long",
            "CoinPick_SFX": "Short", "CrowdCheer_SFX": "Long"}}],
          "children": [{"name": "Click", "components": [{"type": "AudioSource"}]}]}]})");
        WriteBuildList({"Level"});
        Load("Level");
        audio_ = engine::GameObject::Find("Audio")->GetComponent<AudioController>();
    }

    AudioSource* Sfx() { return audio_->ASourceSFX.Get(); }
    AudioSource* Click() { return audio_->ClickAS.Get(); }
    void Seconds(float s) { eng().RunFor(s, kDt); }

    AudioController* audio_ = nullptr;
};

TEST_F(AudioControllerTest, ClipsComeFromTheSceneByName) {
    EXPECT_EQ(audio_->ObstacleHitSFX.name(), "Short");
    EXPECT_EQ(audio_->CrowdCheer_SFX.name(), "Long");
    EXPECT_EQ(audio_->Click_AudioClip.name(), "Tick");
    EXPECT_NE(Sfx(), Click());
}

TEST_F(AudioControllerTest, OneShotsLayerOnTheEffectsSourceAndEndWithTheirClip) {
    audio_->PlayThisOneShot(audio_->ObstacleHitSFX);  // 0.2 s
    EXPECT_TRUE(Sfx()->isPlaying());
    Seconds(0.1f);
    audio_->PlayThisOneShot(audio_->CrowdCheer_SFX);  // 0.6 s, over the first
    // Now at 0.3 s: the first clip ended at 0.2 s, while the second started at 0.1 s and runs to
    // 0.7 s.
    Seconds(0.2f);
    EXPECT_TRUE(Sfx()->isPlaying()) << "the longer clip still sounds";
    Seconds(0.4f);
    EXPECT_FALSE(Sfx()->isPlaying());
    EXPECT_FALSE(Click()->isPlaying());
}

TEST_F(AudioControllerTest, StopEndsEveryEffect) {
    // Two effects overlap here, and a single stop has to end both.
    audio_->PlayThisOneShot(audio_->CrowdCheer_SFX);
    audio_->PlayThisOneShot(audio_->CheckPointPick_SFX);
    audio_->StopPlayingSFX();
    EXPECT_FALSE(Sfx()->isPlaying());
}

TEST_F(AudioControllerTest, TheClickPlaysOnItsOwnSource) {
    audio_->PlayClickSound();
    EXPECT_TRUE(Click()->isPlaying());
    EXPECT_FALSE(Sfx()->isPlaying());
    audio_->StopPlayingSFX();
    EXPECT_TRUE(Click()->isPlaying()) << "leaving a level stops effects, not the click";
}

TEST_F(AudioControllerTest, MissingClipsOrSourcesAreSkipped) {
    // An empty clip is tried with the sources in place; after that the sources are cleared and a
    // real clip is tried.
    audio_->PlayThisOneShot(AudioClip{});
    EXPECT_FALSE(Sfx()->isPlaying());
    audio_->ASourceSFX = engine::Ref<AudioSource>{};
    audio_->ClickAS = engine::Ref<AudioSource>{};
    audio_->PlayThisOneShot(audio_->CoinPick_SFX);
    audio_->PlayClickSound();
    audio_->StopPlayingSFX();
    // The controller's references are gone, so the sources are found through the scene to show
    // that none was started.
    for (AudioSource* s : engine::GameObject::Find("Audio")->GetComponentsInChildren<AudioSource>())
        EXPECT_FALSE(s->isPlaying());
}

}  // namespace
