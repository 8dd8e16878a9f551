/*
 * Renders short JSON recipes to float samples and measures the result instead of comparing it with
 * stored audio. A recipe goes through the local Render, which parses it and hands it to the
 * synthesizer; the tests then look at peaks over sample ranges, at zero crossings or at the steps
 * between neighbouring samples. Positions are written for 44100 samples per second, so another
 * rate would invalidate the numbers. Broken recipes are checked by the text of the exception they
 * raise.
 */
#include "engine/audio/Synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

using engine::Synthesizer;

namespace {

// Largest absolute value in [from, to). The default end is the largest size_t, which the min with
// s.size() cuts down to the end of the buffer. An empty range gives 0, the same as silence.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = ~size_t{0}) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

std::vector<float> Render(const char* text) {
    return Synthesizer::Render(nlohmann::json::parse(text));
}

TEST(AudioSynthesizerTest, NoteNamesGiveEqualTemperedPitches) {
    struct Case {
        const char* note;
        float hz;
    };
    const Case cases[] = {{"A4", 440.0f},   {"A5", 880.0f},   {"C4", 261.63f},
                          {"C#5", 554.37f}, {"Bb2", 116.54f}, {"E6", 1318.51f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Synthesizer::NoteFrequency(c.note), c.hz, 0.01f) << c.note;
    // Refused are a letter past G, a missing octave, a lower-case letter, an unknown accidental
    // and an accidental placed after the octave.
    for (const char* bad : {"H4", "A", "a4", "C#", "Cx4", "A4b"})
        EXPECT_THROW(Synthesizer::NoteFrequency(bad), std::runtime_error) << bad;
}

TEST(AudioSynthesizerTest, SineLayerHasItsLengthPitchAndLevel) {
    auto s = Render(R"({"length": 0.5, "layers": [{"wave": "sine", "freq": 441, "gain": 0.5,
                                                   "attack": 0, "release": 0}]})");
    // 0.5 s at 44100 samples per second.
    ASSERT_EQ(s.size(), 22050u);
    EXPECT_NEAR(Peak(s), 0.5f, 0.001f);
    // 441 Hz at 44.1 kHz: exactly 100 samples per cycle.
    int crossings = 0;
    // Counts rising crossings only, one per cycle. 441 Hz over 0.5 s is 220.5 cycles, and the
    // wave's own start has no negative sample before it, hence the tolerance of one.
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    EXPECT_NEAR(crossings, 220, 1);
}

TEST(AudioSynthesizerTest, LayersSoundOnlyInTheirTimeAndEnvelopesFade) {
    auto s = Render(R"({"length": 1, "layers": [{"wave": "square", "freq": 200, "start": 0.25,
        "duration": 0.25, "attack": 0.01, "release": 0.1}]})");
    // The layer starts at 0.25 s, sample 11025, and its release begins at 0.5 s, sample 22050.
    EXPECT_EQ(Peak(s, 0, 11025), 0.0f);
    // Skipping 1000 samples passes over the attack, which takes 0.01 s or 441 samples, so only the
    // full level is measured.
    EXPECT_NEAR(Peak(s, 11025 + 1000, 22050), 1.0f, 1e-5f);
    EXPECT_GT(Peak(s, 22050, 22050 + 2000), 0.5f);  // releasing
    // The release of 0.1 s lasts 4410 samples; from one sample later the output must be exactly
    // zero.
    EXPECT_EQ(Peak(s, 22050 + 4411), 0.0f);         // released after 0.1 s
}

TEST(AudioSynthesizerTest, SequencesPlayTheirStepsAndRepeat) {
    // A hit every other step of 0.1 s, repeated over the second.
    auto s = Render(R"({"length": 1, "layers": [{"wave": "sine", "freq": 1000, "notes": "x .",
        "step": 0.1, "gate": 0.5, "attack": 0, "release": 0}]})");
    // A step is 4410 samples and the gate of 0.5 lets a hit sound for 2205 of them, so the window
    // from 100 to 2000 lies inside the sounding part. The two-step pattern fills 0.2 s and so
    // plays five times, with its hits on the even steps.
    for (int k = 0; k < 10; ++k) {
        size_t from = static_cast<size_t>(k) * 4410;
        float p = Peak(s, from + 100, from + 2000);
        if (k % 2 == 0)
            EXPECT_GT(p, 0.9f) << "step " << k;
        else
            EXPECT_EQ(p, 0.0f) << "step " << k;
    }
}

TEST(AudioSynthesizerTest, SameRecipeSameSamplesAndSeedsChangeNoise) {
    const char* a = R"({"length": 0.2, "layers": [{"wave": "noise", "seed": 1, "lowpass": 3000}]})";
    const char* b = R"({"length": 0.2, "layers": [{"wave": "noise", "seed": 2, "lowpass": 3000}]})";
    // The samples are compared exactly, so noise has to depend on the recipe's seed alone and not
    // on state left by an earlier render.
    EXPECT_EQ(Render(a), Render(a));
    EXPECT_NE(Render(a), Render(b));
    EXPECT_GT(Peak(Render(a)), 0.1f);
}

TEST(AudioSynthesizerTest, LoopingRecipesJoinWithoutASeam) {
    // 55 Hz makes 55 whole cycles in the loop, so that sine meets itself, while the noise has no
    // period of its own to rely on. The A4 note ends at 0.9 s and releases for 0.3 s, which
    // carries 0.2 s of its tail past the end.
    auto s = Render(R"({"length": 1, "loop": true, "layers": [
        {"wave": "sine", "freq": 55, "attack": 0, "release": 0, "gain": 0.5},
        {"wave": "noise", "attack": 0, "release": 0, "lowpass": 200, "gain": 0.5},
        {"wave": "sine", "notes": "A4", "step": 1, "gate": 0.9, "release": 0.3}]})");
    // The step from the last sample to the first is no bigger than steps inside.
    float inside = 0;
    for (size_t i = 1; i < s.size(); ++i) inside = std::max(inside, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), inside * 1.01f);
    // The release that runs past the end sounds at the start.
    EXPECT_GT(Peak(s, 0, 2000), 0.2f);
}

TEST(AudioSynthesizerTest, BadRecipesNameTheField) {
    struct Case {
        const char* text;
        // Text that must occur in the exception's message: a field's path, its bare name or a
        // piece of the wording.
        const char* where;
    };
    const Case cases[] = {
        {R"({"layers": [{"freq": 1}]})", "length"},
        {R"({"length": 1})", "layers"},
        {R"({"length": 1, "layers": [{"wave": "sine"}]})", "layers[0].freq"},
        {R"({"length": 1, "layers": [{"wave": "organ", "freq": 1}]})", "layers[0].wave"},
        {R"({"length": 1, "layers": [{"freq": 1, "colour": 2}]})", "unknown field \"colour\""},
        {R"({"length": 1, "layers": [{"freq": 1, "notes": "C4"}]})", "layers[0].step"},
        {R"({"length": 1, "layers": [{"freq": 1, "notes": "C4 Q9", "step": 0.1}]})",
         "layers[0].notes"},
        {R"({"length": 1, "layers": [{"freq": 1, "release": -1}]})", "negative"},
        {R"({"length": 1, "lenght": 2, "layers": [{"freq": 1}]})", "unknown field \"lenght\""},
    };
    // A recipe that renders without throwing counts as a failure too, and the trace prints which
    // recipe it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Render(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
