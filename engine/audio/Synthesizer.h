#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// Turns a sound recipe into mono samples at 44.1 kHz. The game's sounds are
// recipes (assets/sounds/<name>.json) rendered when a clip is first loaded,
// so there are no recorded files to keep in step with anything. The same
// recipe always gives the same samples (noise comes from a seeded generator).
//
// A recipe:
//   {"length": 0.7,            seconds of sound
//    "gain": 0.8,              applied to the sum of the layers (then clipped to +-1)
//    "loop": false,            true: tails that run past the end wrap to the start,
//                              so the clip repeats without a seam
//    "layers": [{
//      "wave": "square",       sine, square, saw, triangle or noise
//      "freq": 440,            Hz (not needed for noise)
//      "freqEnd": 220,         optional: glides to this over each note
//      "start": 0, "duration": 0.7,   seconds (duration: to the end by default)
//      "gain": 0.5,
//      "attack": 0.01, "decay": 0.1, "sustain": 0.8, "release": 0.1,  envelope per note
//      "duty": 0.5,            square only
//      "vibrato": [6, 0.01],   rate Hz, depth as a fraction of the pitch
//      "tremolo": [8, 0.5],    rate Hz, depth 0..1 (on clip time, so loops stay seamless)
//      "lowpass": 2000, "highpass": 100,   one-pole filters, Hz
//      "seed": 1,              noise generator seed
//      "notes": "C4 E4 . G4 - x", "step": 0.25, "gate": 0.9
//                              a sequence instead of one long note: each token is
//                              one step: a note, "." rest, "-" hold the previous
//                              note, "x" a hit at "freq"; repeated to fill the
//                              duration; gate = sounding part of each note
//    }]}
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    // A recipe read and checked; rendering it cannot fail, so it may be done
    // later or on another thread.
    struct Score;

    // Both throw std::runtime_error naming the field at fault.
    static std::shared_ptr<const Score> Read(const nlohmann::json& recipe);
    static std::vector<float> Render(const nlohmann::json& recipe);
    static std::vector<float> RenderScore(const Score& score);
    // How many samples the score renders to.
    static size_t Frames(const Score& score);
    // "A4" -> 440 Hz, "C#5", "Bb2"; throws on anything else.
    static float NoteFrequency(const std::string& note);
};

}  // namespace engine
