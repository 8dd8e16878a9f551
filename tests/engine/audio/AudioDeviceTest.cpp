/*
 * Plays sounds through an opened audio device whose output SDL's disk driver sends to a file, then
 * checks what arrived there. The fixture points the environment at a temporary file before any
 * device is opened. PlayTone starts one source, waits in real time for it to end, closes the
 * device and hands the file to Measure. The other tests open the device themselves: one to see
 * when an on-demand clip gets made, one with an unusable driver name to see that timing carries on
 * without sound.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>
#include <atomic>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "support/TempDir.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

namespace {

// Sets an environment variable for the test's lifetime, then puts it back.
class ScopedEnv {
public:
    // Keeps the pointer, not a copy, so the name must outlive this object, as a string literal
    // does. The old value is copied before setenv, which may invalidate what getenv returned.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was unset before is removed again, not left behind as an empty string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Counts single 16-bit values, so one stereo frame adds two. The peak is an absolute value on the
// 0 to 32768 scale.
struct Measured {
    size_t samples = 0;
    int peak = 0;
};

// The disk driver writes raw signed 16-bit stereo.
Measured Measure(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Measured m;
    m.samples = bytes.size() / 2;
    // The bound skips an odd last byte. Widening to int before taking the magnitude lets -32768
    // count as 32768, which int16_t cannot hold.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, &bytes[i], 2);
        m.peak = std::max(m.peak, std::abs(static_cast<int>(v)));
    }
    return m;
}

class AudioDeviceTest : public ::testing::Test {
protected:
    AudioDeviceTest()
        : driver_("SDL_AUDIODRIVER", "disk"),
          file_("SDL_DISKAUDIOFILE", (dir_.path() / "out.raw").string()),
          eng_({dir_.path(), dir_.path() / "data"}) {}

    // Plays 0.3 s of a 440 Hz tone at half scale through the device and
    // returns what reached the file.
    Measured PlayTone(bool mute, float master) {
        // 13230 samples at 44100 per second are 0.3 s.
        std::vector<float> tone(13230);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / 44100.0));
        GameObject* o = GameObject::Create("Speaker");
        auto* source = o->AddComponent<AudioSource>();
        source->clip = AudioClip::FromSamples("Tone", 44100, 1, tone);
        source->SetMute(mute);
        engine::AudioListener::SetVolume(master);

        AudioSystem& audio = AudioSystem::Current();
        EXPECT_TRUE(audio.OpenDevice());
        source->Play();
        // The device's thread plays it out in real time; wait for the end.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The time limit turns a source that never ends into a failed check instead of a hang.
        while (source->isPlaying() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(source->isPlaying());
        // Close before measuring, so the file is no longer being written while it is read.
        audio.CloseDevice();
        return Measure(dir_.path() / "out.raw");
    }

    // Declared first because the members below build their paths from it. Destruction runs in
    // reverse, so the engine goes before the variables are restored and the directory goes last.
    testing_support::TempDir dir_;
    ScopedEnv driver_;
    ScopedEnv file_;
    engine::Engine eng_;
};

TEST_F(AudioDeviceTest, PlayedClipReachesTheDevice) {
    Measured m = PlayTone(false, 1.0f);
    // Each mono sample reaches both channels, hence the factor of two. It is a lower bound, as the
    // device may write silence around the tone.
    EXPECT_GE(m.samples, 13230u * 2);
    // 0.5 of full scale, give or take the rounding of the last bit.
    EXPECT_NEAR(m.peak, 16384, 2);
}

TEST_F(AudioDeviceTest, MutedSourceIsSilent) {
    Measured m = PlayTone(true, 1.0f);
    // Without this check a missing or empty file would pass as silence, since Measure gives it a
    // peak of 0 too.
    EXPECT_GE(m.samples, 13230u * 2);
    EXPECT_EQ(m.peak, 0);
}

TEST_F(AudioDeviceTest, MasterVolumeZeroIsSilent) {
    Measured m = PlayTone(false, 0.0f);
    EXPECT_GE(m.samples, 13230u * 2);
    EXPECT_EQ(m.peak, 0);
}

// Where it is heard, a tune is made once it is played, in the background.
TEST_F(AudioDeviceTest, APlayedTuneIsMadeOnceWhereItIsHeard) {
    // Shared and atomic because the maker holds its own reference and may run on another thread.
    auto made = std::make_shared<std::atomic<int>>(0);
    AudioClip tune = AudioClip::OnDemand(
        "Tune", 44100, 1, 4410,
        [made] {
            ++*made;
            return std::vector<float>(4410, 0.5f);
        },
        nullptr);
    GameObject* o = GameObject::Create("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = tune;
    AudioSystem& audio = AudioSystem::Current();
    ASSERT_TRUE(audio.OpenDevice());
    source->Play();
    // The same clip is now asked for twice, yet the counter below must stay at 1.
    source->PlayOneShot(tune);
    // Made without anyone reading it (the bound is only for a hang).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!tune.shared()->ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_TRUE(tune.shared()->ready());
    EXPECT_EQ(*made, 1);
    EXPECT_EQ(tune.data()->samples.size(), 4410u);
    audio.CloseDevice();
}

TEST_F(AudioDeviceTest, NoDeviceMeansOneWarningAndTheGameCarriesOn) {
    // Overrides the fixture's disk driver. As a local it is destroyed before the fixture, so the
    // two restores unwind in the right order.
    ScopedEnv bad("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    AudioSystem& audio = AudioSystem::Current();
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("without sound"));
    // Timing goes on without the device.
    GameObject* o = GameObject::Create("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = AudioClip::FromSamples("Tick", 44100, 1, std::vector<float>(4410, 0.5f));
    source->Play();
    // The clip lasts 4410 / 44100 = 0.1 s, or five frames of 0.02 s: at 0.08 s it still plays, and
    // the fifth frame ends it.
    eng_.RunFrames(4, 0.02f);
    EXPECT_TRUE(source->isPlaying());
    eng_.RunFrames(1, 0.02f);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
