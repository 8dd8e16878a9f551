/*
 * Tests the source component inside a running engine with no device opened, so frames alone carry
 * the sound forward. The fixture writes a half-second recipe, starts the engine on that directory
 * and gives one source the loaded clip. Tests then play it and either count frames until it falls
 * silent, count the mixer's voices, or mix a short block to read the loudness. Later tests cover
 * enabling and disabling, loading a clip from scene data, and on-demand clips that nobody can
 * hear.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

namespace {

// The expected frame counts below are a clip's length divided by this step, rounded up.
constexpr float kDt = 0.02f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 0.5 s of tone as a recipe file.
        dir_.Write("sounds/Beep.json",
                   R"({"length": 0.5, "layers": [{"wave": "sine", "freq": 440}]})");
        // Comes after the recipe is written and before any object or clip is made, since both are
        // used through the current engine.
        eng_ = std::make_unique<engine::Engine>(
            engine::EngineConfig{dir_.path(), dir_.path() / "data"});
        object_ = GameObject::Create("Speaker");
        source_ = object_->AddComponent<AudioSource>();
        source_->clip = AudioClip::Load("Beep");
    }
    // Frames until the source stops playing (at most 10 s).
    int FramesUntilSilent() {
        // Counts from 1, so the result includes the frame in which the sound ended. The -1 after
        // the loop matches no expected count, so an endless sound fails the test instead of
        // hanging it.
        for (int f = 1; f <= 500; ++f) {
            eng_->Frame(kDt);
            if (!source_->isPlaying()) return f;
        }
        return -1;
    }

    // Declared before the engine so that the directory outlives it. The two raw pointers below are
    // never deleted here.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::Engine> eng_;
    GameObject* object_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, ClipsLoadByNameOnce) {
    AudioClip a = AudioClip::Load("Beep");
    // The clip loaded a second time compares equal to the one the fixture loaded.
    EXPECT_EQ(a, source_->clip);
    EXPECT_NEAR(a.length(), 0.5f, 1e-4f);
    EXPECT_EQ(a.channels(), 1);
    EXPECT_THROW(AudioClip::Load("Boop"), std::runtime_error);
    // This path leads to a recipe that exists, but a name that climbs out of the sounds directory
    // is refused all the same.
    EXPECT_THROW(AudioClip::Load("../sounds/Beep"), std::runtime_error);
}

TEST_F(AudioSourceTest, PlayingStopsAfterTheClipsLengthOverItsPitch) {
    struct Case {
        const char* name;
        float pitch;
        int frames;  // 0.02 s frames of real time
    };
    // At normal pitch 0.5 s / 0.02 s is 25 frames. Double pitch needs 0.25 s, or 12.5 frames, so
    // it ends in the 13th; half pitch needs 1 s, or 50.
    const Case cases[] = {{"normal", 1.0f, 25}, {"double", 2.0f, 13}, {"half", 0.5f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source_->SetPitch(c.pitch);
        source_->Play();
        EXPECT_TRUE(source_->isPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames);
    }
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
    engine::Time::SetTimeScale(0);
    source_->Play();
    EXPECT_EQ(FramesUntilSilent(), 25);
    // The scale is set through a static call and not on this test's engine, so it is put back to
    // normal here.
    engine::Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, LoopingPlaysOnUntilStopped) {
    source_->SetLoop(true);
    source_->Play();
    eng_->RunFrames(100, kDt);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.0f, 0.03f);  // 2 s = four whole plays
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    // Loop switched off while playing: the current play is the last.
    source_->Play();
    eng_->RunFrames(10, kDt);
    source_->SetLoop(false);
    // Ten frames have used 0.2 s of the 0.5 s, which leaves 0.3 s, or 15 frames.
    EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(AudioSourceTest, PlayRestartsAndOneShotsLayerOnTop) {
    source_->Play();
    // 20 frames bring the clip to 0.4 s, still playing, so a time of 0 after the next Play can
    // only come from a restart.
    eng_->RunFrames(20, kDt);
    source_->Play();
    EXPECT_NEAR(source_->time(), 0.0f, 1e-6f);
    AudioClip shortClip = AudioClip::FromSamples("Tick", 44100, 1, std::vector<float>(4410, 0.3f));
    source_->PlayOneShot(shortClip);
    source_->PlayOneShot(shortClip, 0.5f);
    // One restarted clip and two one-shots. Had the second Play added a voice instead of replacing
    // the first, there would be four.
    EXPECT_EQ(AudioSystem::Current().mixer().VoiceCount(), 3u);
    // Six frames are 0.12 s: past the 0.1 s one-shots, but well inside the 0.5 s clip.
    eng_->RunFrames(6, kDt);
    EXPECT_EQ(AudioSystem::Current().mixer().VoiceCount(), 1u);
    source_->Stop();
    source_->PlayOneShot(shortClip);
    EXPECT_TRUE(source_->isPlaying());  // a one-shot alone counts as playing
    // Stop ends one-shots as well as the main clip, so no voice is left.
    source_->Stop();
    EXPECT_EQ(AudioSystem::Current().mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterReachTheMix) {
    auto& mixer = AudioSystem::Current().mixer();
    std::vector<float> out(2 * 64);
    // Every call mixes 64 more frames and so moves the voice on. The flat one-second clip is long
    // enough that the calls below never reach its end.
    auto peak = [&] {
        mixer.Mix(out.data(), 64);
        float p = 0;
        for (float s : out) p = std::max(p, std::fabs(s));
        return p;
    };
    source_->clip = AudioClip::FromSamples("Flat", 44100, 1, std::vector<float>(44100, 0.8f));
    source_->Play();
    EXPECT_NEAR(peak(), 0.8f, 1e-5f);
    source_->SetVolume(0.5f);
    EXPECT_NEAR(peak(), 0.4f, 1e-5f);
    source_->SetMute(true);
    EXPECT_EQ(peak(), 0.0f);
    EXPECT_TRUE(source_->isPlaying());  // muted sound still plays on
    source_->SetMute(false);
    engine::AudioListener::SetVolume(0.25f);
    // Clip, source and master multiply: 0.8 * 0.5 * 0.25 = 0.1.
    EXPECT_NEAR(peak(), 0.1f, 1e-5f);
    // Volumes are clamped to the range 0 to 1: 7 becomes 1, and -1 on the source becomes 0.
    engine::AudioListener::SetVolume(7);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    source_->SetVolume(-1);
    EXPECT_EQ(source_->volume(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingTheOnlyListenerSilencesTheGame) {
    auto& mixer = AudioSystem::Current().mixer();
    EXPECT_TRUE(AudioSystem::Current().audible());  // no listener at all: heard
    GameObject* cam = GameObject::Create("Camera");
    auto* listener = cam->AddComponent<engine::AudioListener>();
    EXPECT_FLOAT_EQ(mixer.MasterGain(), 1.0f);
    listener->SetEnabled(false);
    EXPECT_FALSE(AudioSystem::Current().audible());
    EXPECT_EQ(mixer.MasterGain(), 0.0f);
    listener->SetEnabled(true);
    EXPECT_FLOAT_EQ(mixer.MasterGain(), 1.0f);
    // Deactivating the object silences the game just as disabling the component does.
    cam->SetActive(false);
    EXPECT_EQ(mixer.MasterGain(), 0.0f);
    eng_->world().Destroy(*cam);
    // After this frame the destroyed listener no longer counts. With no listener at all the game
    // is heard again, unlike with one that is disabled.
    eng_->RunFrames(1, kDt);
    EXPECT_FLOAT_EQ(mixer.MasterGain(), 1.0f);
}

TEST_F(AudioSourceTest, DisabledSourcesStopAndRefuseToPlay) {
    source_->Play();
    object_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    // Capturing starts after the deactivation, so the two warnings come from the two refused
    // calls.
    engine::LogCapture log;
    source_->Play();
    source_->PlayOneShot(source_->clip);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("AudioSource on 'Speaker'"));
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    object_->SetActive(false);
    // Set while the object is inactive, so that the activation on the next line is what starts the
    // sound.
    source_->playOnAwake = true;
    object_->SetActive(true);
    EXPECT_TRUE(source_->isPlaying());
    source_->SetEnabled(false);
    source_->SetEnabled(true);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, ClipFieldLoadsFromSceneDataAndUnknownSoundsFailTheLoad) {
    dir_.Write("scenes/build.json", R"({"scenes": ["Good", "Bad"]})");
    dir_.Write("scenes/Good.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "Beep", "loop": true, "volume": 0.17,
                                           "playOnAwake": true}}]}]})");
    dir_.Write("scenes/Bad.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "Bleep"}}]}]})");
    std::string error;
    ASSERT_TRUE(eng_->scenes().LoadNow("Good", &error)) << error;
    auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    EXPECT_EQ(music->clip.name(), "Beep");
    EXPECT_FLOAT_EQ(music->volume(), 0.17f);
    EXPECT_TRUE(music->isPlaying());
    // 50 frames are 1 s, twice the clip's length, so it still plays only because the loop field
    // was applied.
    eng_->RunFrames(50, kDt);
    EXPECT_TRUE(music->isPlaying());

    EXPECT_FALSE(eng_->scenes().LoadNow("Bad", &error));
    // The message must name both the field and the sound that could not be found.
    EXPECT_NE(error.find("clip"), std::string::npos) << error;
    EXPECT_NE(error.find("Bleep"), std::string::npos) << error;
}

// Without a sound device nothing is heard, so a tune played there is never
// made; it still plays on time.
TEST_F(AudioSourceTest, ATuneIsNotMadeWithoutASoundDevice) {
    auto made = std::make_shared<std::atomic<int>>(0);
    AudioClip tune = AudioClip::OnDemand(
        "Tune", 44100, 1, 44100 / 10,
        [made] {
            ++*made;
            return std::vector<float>(4410, 0.5f);
        },
        nullptr);
    source_->clip = tune;
    source_->Play();
    source_->PlayOneShot(tune);
    EXPECT_TRUE(source_->isPlaying());
    // 0.1 s is five frames, the same as for a clip whose samples exist.
    EXPECT_EQ(FramesUntilSilent(), 5);
    EXPECT_EQ(*made, 0);
}

}  // namespace
