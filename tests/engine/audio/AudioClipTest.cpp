#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;

// A clip made in the background is as long as asked from the start, plays as
// silence on time until its samples are there, then sounds; data() waits.
TEST(AudioClipTest, AClipStillBeingMadeIsSilentButOnTimeThenSounds) {
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::thread worker;
    AudioClip clip = AudioClip::Rendering(
        "tune", AudioMixer::kOutputRate, 1, 44100,
        [released] {
            released.wait();
            return std::vector<float>(44100, 0.5f);
        },
        worker);
    EXPECT_FALSE(clip.shared()->ready());
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);

    AudioMixer m;
    uint32_t id = m.Start(clip.shared(), {1.0f, 1.0f, false, false});
    ASSERT_NE(id, 0u);
    std::vector<float> out(2 * 4410);
    m.Mix(out.data(), 4410);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    EXPECT_NEAR(m.Position(id), 0.1f, 1e-4f) << "time runs on while it is made";

    go.set_value();
    const AudioClip::Data* d = clip.data();  // waits for the samples
    EXPECT_TRUE(d->ready());
    ASSERT_EQ(d->samples.size(), 44100u);
    m.Mix(out.data(), 4410);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    // It still ends after one second in all.
    m.Advance(0.79);
    EXPECT_TRUE(m.Exists(id));
    m.Advance(0.02);
    EXPECT_FALSE(m.Exists(id));
    worker.join();
}

// What the maker returns is cut or padded to the promised length, and a maker
// that fails leaves a silent clip of that length (the log says why).
TEST(AudioClipTest, TheMadeSamplesAlwaysMatchThePromisedLength) {
    struct Case {
        size_t made;
        bool fails;
    };
    for (Case c : {Case{10, false}, Case{1000, false}, Case{0, true}}) {
        SCOPED_TRACE(c.made);
        engine::LogCapture log;
        std::thread worker;
        AudioClip clip = AudioClip::Rendering(
            "tune", AudioMixer::kOutputRate, 2, 100,
            [c]() -> std::vector<float> {
                if (c.fails) throw std::runtime_error("no");
                return std::vector<float>(c.made, 0.25f);
            },
            worker);
        worker.join();
        EXPECT_EQ(clip.data()->samples.size(), 200u);
        EXPECT_EQ(clip.data()->frames(), 100u);
        EXPECT_FLOAT_EQ(clip.data()->samples[0], c.fails ? 0.0f : 0.25f);
        EXPECT_FLOAT_EQ(clip.data()->samples[199], c.made >= 200 ? 0.25f : 0.0f);
        EXPECT_EQ(log.Contains("sound \"tune\" could not be made"), c.fails);
    }
}

// An on-demand clip makes nothing until it is asked for, then once, however
// often it is asked; once its makers close it is made where it is asked for.
TEST(AudioClipTest, AnOnDemandClipIsMadeOnceWhenFirstAskedFor) {
    struct Case {
        bool prepareFirst;
        bool makersClosed;
    };
    for (Case c : {Case{true, false}, Case{false, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.prepareFirst << c.makersClosed);
        auto makers = std::make_shared<AudioClip::Makers>();
        if (c.makersClosed) makers->JoinAll();
        auto made = std::make_shared<std::atomic<int>>(0);
        AudioClip clip = AudioClip::OnDemand(
            "tune", AudioMixer::kOutputRate, 1, 100,
            [made] {
                ++*made;
                return std::vector<float>(100, 0.5f);
            },
            makers);
        EXPECT_FLOAT_EQ(clip.length(), 100.0f / AudioMixer::kOutputRate);
        // Played without being asked for: silent, on time, nothing made.
        AudioMixer m;
        uint32_t id = m.Start(clip.shared(), {1.0f, 1.0f, true, false});
        std::vector<float> out(2 * 50);
        m.Mix(out.data(), 50);
        for (float s : out) ASSERT_EQ(s, 0.0f);
        EXPECT_EQ(*made, 0);

        if (c.prepareFirst) {
            clip.Prepare();
            clip.Prepare();
        }
        ASSERT_EQ(clip.data()->samples.size(), 100u);
        EXPECT_TRUE(clip.shared()->ready());
        clip.Prepare();
        m.Mix(out.data(), 50);
        EXPECT_FLOAT_EQ(out[0], 0.5f);
        EXPECT_TRUE(m.Exists(id));
        makers->JoinAll();
        EXPECT_EQ(*made, 1);
    }
}

}  // namespace
