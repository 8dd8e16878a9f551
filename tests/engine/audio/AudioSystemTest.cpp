/*
 * Checks how sounds are found by name and turned into samples, from WAV files, recipe files and
 * clips registered in code. Each test starts an engine on a directory and then asks the current
 * audio system for clips. Two tests write their own files into a temporary directory, one for a
 * good WAV and one for names that must fail with a useful message. The last loads the game's own
 * sounds and checks their length and loudness.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TempDir.h"

using engine::AudioClip;
using engine::AudioSystem;

namespace {

namespace fs = std::filesystem;

// A plain 16-bit PCM WAV file.
void WriteWav(const fs::path& file, int rate, int channels, const std::vector<int16_t>& samples) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Both helpers write a value's bytes as they lie in memory, which gives the little-endian
    // fields WAV wants on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size that follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36, plus the samples.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 22050 * 2 * 2 = 88200 and 4.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(samples.data()), data);
}

TEST(AudioSystemTest, LoadsWavFilesAtTheOutputRate) {
    testing_support::TempDir dir;
    // 0.5 s of stereo at 22.05 kHz: left at half scale, right silent.
    std::vector<int16_t> s(22050);
    // Samples are interleaved, so a step of two fills only the left channel; 16384 / 32768 is 0.5.
    for (size_t i = 0; i < s.size(); i += 2) s[i] = 16384;
    WriteWav(dir.path() / "sounds/fx/Half.wav", 22050, 2, s);
    engine::Engine eng({dir.path(), dir.path() / "data"});
    AudioClip c = AudioSystem::Current().Clip("fx/Half");
    EXPECT_EQ(c.channels(), 2);
    EXPECT_EQ(c.data()->sampleRate, 44100);
    EXPECT_NEAR(c.length(), 0.5f, 0.01f);
    const auto& d = c.data()->samples;
    // Clearing the lowest bit makes the index even, which is a left sample, and the next one is
    // its right partner. The middle of the clip is used to stay away from the edges of the rate
    // conversion.
    EXPECT_NEAR(d[d.size() / 2 & ~size_t{1}], 0.5f, 0.01f);
    EXPECT_NEAR(d[(d.size() / 2 & ~size_t{1}) + 1], 0.0f, 0.01f);
}

TEST(AudioSystemTest, MissingBrokenAndOutsideNamesSayWhy) {
    testing_support::TempDir dir;
    dir.Write("sounds/Bad.json", R"({"length": 1, "layers": [{"wave": "sine"}]})");
    dir.Write("sounds/Junk.wav", "not a wav");
    engine::Engine eng({dir.path(), dir.path() / "data"});
    struct Case {
        const char* name;
        const char* message;
    };
    // The bad recipe has a layer without a frequency, and its message must point to that field.
    // The name with dots leads to a real file, yet it is rejected for its form, as the empty name
    // is.
    const Case cases[] = {
        {"Nothing", "neither"},   {"Bad", "Bad.json: layers[0].freq"},
        {"Junk", "Junk.wav"},     {"../sounds/Bad", "not a sound name"},
        {"", "not a sound name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AudioSystem::Current().Clip(c.name);
            // Reached only if Clip returned instead of throwing.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A registered clip is found by its name with no file behind it.
    AudioSystem::Current().RegisterClip(AudioClip::FromSamples("made", 44100, 1, {0.1f}));
    EXPECT_EQ(AudioSystem::Current().Clip("made").data()->samples.size(), 1u);
}

// The game's sounds are recipes rendered at load time: each one loads, is
// long enough to be what it says, makes sound and does not clip.
TEST(AudioSystemTest, ShippedSoundsRender) {
    testing_support::TempDir dir;
    engine::Engine eng({KERBSIDE_ASSET_DIR, dir.path()});
    struct Need {
        const char* name;
        float minLength;
        float maxLength;
    };
    const Need needs[] = {
        {"EngineStart", 0.5f, 3}, {"EngineLoop", 0.5f, 3},  {"Horn", 0.3f, 2},
        {"Click", 0.01f, 0.2f},   {"ObstacleHit", 0.2f, 2}, {"CheckPoint", 0.3f, 2},
        {"Coin", 0.1f, 1},        {"CrowdCheer", 1.5f, 5},  {"MenuMusic", 8, 60},
        {"GamePlayMusic", 8, 60},
    };
    for (const Need& n : needs) {
        SCOPED_TRACE(n.name);
        AudioClip c = AudioSystem::Current().Clip(n.name);
        EXPECT_GE(c.length(), n.minLength);
        EXPECT_LE(c.length(), n.maxLength);
        float peak = 0;
        size_t atLimit = 0;
        for (float s : c.data()->samples) {
            peak = std::max(peak, std::fabs(s));
            // A few samples at full scale are allowed, but fewer than one in a thousand: 44100
            // samples may hold at most 43.
            if (std::fabs(s) >= 0.999f) ++atLimit;
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(atLimit, c.data()->samples.size() / 1000) << "clipped";
    }
    int files = 0;
    // Also loads files the table above does not list. The table has ten entries, so adding a sound
    // file means raising the count below, and its limits belong in the table.
    for (const auto& e : fs::directory_iterator(fs::path(KERBSIDE_ASSET_DIR) / "sounds")) {
        std::string stem = e.path().stem().string();
        EXPECT_NO_THROW(AudioSystem::Current().Clip(stem)) << stem;
        ++files;
    }
    EXPECT_EQ(files, 10);
}

}  // namespace
