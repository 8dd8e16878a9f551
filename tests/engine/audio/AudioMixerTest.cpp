/*
 * Drives a mixer directly, with no engine or device, and checks the samples it writes and how long
 * its voices live. Time moves in two ways: Mix renders stereo frames and moves the voices on,
 * while Advance only moves them. Start returns the id by which a voice is asked about until it
 * ends or is stopped. Clips of constant value make each expected sample plain arithmetic on the
 * gains.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AudioClip;
using engine::AudioMixer;

namespace {

// A stereo clip holds the value on the left and its negative on the right, so the two sides can be
// told apart in the mix.
std::shared_ptr<const AudioClip::Data> Constant(float value, size_t frames, int channels = 1,
                                                int rate = AudioMixer::kOutputRate) {
    std::vector<float> s(frames * static_cast<size_t>(channels), value);
    if (channels == 2)
        for (size_t i = 1; i < s.size(); i += 2) s[i] = -value;
    return AudioClip::FromSamples("c", rate, channels, s).shared();
}

TEST(AudioMixerTest, MixesVoicesWithTheirGainsAndTheMaster) {
    AudioMixer m;
    m.Start(Constant(0.25f, 1000), {1.0f, 1.0f, false, false});
    m.Start(Constant(0.5f, 1000, 2), {0.5f, 1.0f, false, false});
    m.SetMasterGain(0.5f);
    std::vector<float> out(200);
    m.Mix(out.data(), 100);
    // The mono clip feeds both sides: left is 0.25 * 1 + 0.5 * 0.5 = 0.5, halved by the master to
    // 0.25. On the right the second term is negative and the sum is 0.
    EXPECT_FLOAT_EQ(out[0], (0.25f + 0.25f) * 0.5f);  // left
    EXPECT_FLOAT_EQ(out[1], (0.25f - 0.25f) * 0.5f);  // right: the stereo clip is inverted
    m.SetMasterGain(0);
    m.Mix(out.data(), 100);
    for (float s : out) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, VoicesEndAfterTheirLengthOverTheirPitch) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        double afterSeconds;
        bool alive;
    };
    // The clip lasts 1 s, so pitch 2 ends it after 0.5 s and pitch 0.5 after 2 s. At pitch 0 it
    // never moves forward and so never ends.
    const Case cases[] = {
        {"justBefore", 1.0f, false, 0.99, true},   {"atTheEnd", 1.0f, false, 1.0, false},
        {"doubleSpeed", 2.0f, false, 0.51, false}, {"halfSpeed", 0.5f, false, 1.9, true},
        {"looping", 1.0f, true, 10.0, true},       {"stalled", 0.0f, false, 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        uint32_t id = m.Start(Constant(0.1f, AudioMixer::kOutputRate), {1, c.pitch, c.loop, false});
        m.Advance(c.afterSeconds);
        EXPECT_EQ(m.Exists(id), c.alive);
    }
}

TEST(AudioMixerTest, MixAndAdvanceKeepTheSameTime) {
    AudioMixer a, b;
    uint32_t ia = a.Start(Constant(0.1f, 4410), {1, 1, false, false});
    uint32_t ib = b.Start(Constant(0.1f, 4410), {1, 1, false, false});
    std::vector<float> out(2 * 2205);
    // 2205 frames are 0.05 s, half the clip; the second Mix reaches its end and removes the voice.
    a.Mix(out.data(), 2205);
    b.Advance(0.05);
    EXPECT_NEAR(a.Position(ia), b.Position(ib), 1e-6f);
    a.Mix(out.data(), 2205);
    EXPECT_FALSE(a.Exists(ia));
}

TEST(AudioMixerTest, PausedVoicesHoldAndStoppedOnesGo) {
    AudioMixer m;
    // The last field starts the voice paused, so 5 s pass without using up its 0.1 s.
    uint32_t id = m.Start(Constant(0.1f, 4410), {1, 1, false, true});
    m.Advance(5.0);
    EXPECT_TRUE(m.Exists(id));
    EXPECT_TRUE(m.Paused(id));
    std::vector<float> out(20);
    m.Mix(out.data(), 10);
    EXPECT_EQ(out[0], 0.0f);
    m.Stop(id);
    EXPECT_FALSE(m.Exists(id));
    // Starting without a clip yields id 0 and adds no voice.
    EXPECT_EQ(m.Start(nullptr, {}), 0u);
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(AudioMixerTest, ClipsAtAnotherRateArePlayedAtTheirOwnSpeed) {
    AudioMixer m;
    uint32_t id = m.Start(Constant(0.1f, 22050, 1, 22050), {1, 1, false, false});  // 1 s
    std::vector<float> out(2 * 22050);
    // 22050 output frames are 0.5 s, in which a clip at half the output rate uses only 11025 of
    // its own frames.
    m.Mix(out.data(), 22050);
    EXPECT_TRUE(m.Exists(id));
    EXPECT_NEAR(m.Position(id), 0.5f, 1e-4f);
}

}  // namespace
