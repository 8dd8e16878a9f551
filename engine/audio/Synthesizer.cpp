/*
 * Turns a JSON recipe into mono float samples in two stages. Read checks the fields and expands
 * each layer's note text into timed notes, which gives a Score that needs no more JSON.
 * RenderScore then adds up each layer's notes in a buffer of its own, filters that buffer and sums
 * it into the mix, which is scaled and clamped last. Errors are thrown while reading, with the
 * path of the field in front.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Only an absent key gives the fallback; a key that is present with null or text fails, for
// example as "layers[0].freq: expected a number".
double Num(const nlohmann::json& obj, const char* key, double fallback, const std::string& where) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_number()) Fail(where + "." + key, "expected a number");
    return obj[key].get<double>();
}

std::pair<double, double> Pair(const nlohmann::json& obj, const char* key,
                               const std::string& where) {
    // A depth of 0 switches the effect off in RenderNote.
    if (!obj.contains(key)) return {0, 0};
    const auto& j = obj[key];
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        Fail(where + "." + key, "expected [rate, depth]");
    return {j[0].get<double>(), j[1].get<double>()};
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 0, freqEnd = 0;
    double start = 0, duration = 0;
    double gain = 1;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    double duty = 0.5;
    std::pair<double, double> vibrato, tremolo;
    double lowpass = 0, highpass = 0;
    uint32_t seed = 1;
};

struct Note {
    double start;  // seconds in the clip
    double hold;   // sounding seconds before the release
    double freq;
};

// Small, fast and the same everywhere.
struct Noise {
    uint32_t state;
    // Xorshift maps 0 to 0 for ever, so a zero seed is replaced by a nonzero constant.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 4294967295, which this scales to just above -1 up to 1.
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

// Gives the loudness at t seconds into a note held for `hold` seconds. The release fades from the
// level reached at `hold`, not from the sustain level: with attack 0.1 and hold 0.05 it starts at
// 0.5, so a short note does not jump.
double Envelope(const Layer& l, double t, double hold) {
    auto level = [&](double x) {
        if (l.attack > 0 && x < l.attack) return x / l.attack;
        x -= l.attack;
        // Falls in a straight line from 1 to sustain: with sustain 0.8, halfway through the decay
        // gives 0.9.
        if (l.decay > 0 && x < l.decay) return 1.0 - (1.0 - l.sustain) * (x / l.decay);
        return l.sustain;
    };
    if (t < hold) return level(t);
    if (l.release <= 0) return 0;
    double r = 1.0 - (t - hold) / l.release;
    return r > 0 ? level(hold) * r : 0;
}

// Adds one note to `out` rather than overwriting it, so notes and release tails may overlap. The
// noise generator is passed in by reference and moves on with each noise sample, so the order of
// the notes affects the result.
void RenderNote(const Layer& l, const Note& n, Noise& noise, bool loop, std::vector<double>& out) {
    const int64_t total = static_cast<int64_t>(out.size());
    const int64_t first = static_cast<int64_t>(std::llround(n.start * Synthesizer::kSampleRate));
    // The release comes after the hold, so a note may run past its layer's duration and past the
    // clip.
    const int64_t count =
        static_cast<int64_t>(std::ceil((n.hold + l.release) * Synthesizer::kSampleRate));
    const double ratio = (l.freqEnd > 0 && n.freq > 0) ? l.freqEnd / n.freq : 1.0;
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        int64_t at = first + i;
        if (at >= total) {
            if (!loop) break;
            // The remainder lets a tail longer than the clip wrap round more than once.
            at %= total;
        }
        // Glide, vibrato and envelope use the time since the note began. Tremolo uses the position
        // in the clip, so a wrapped tail gets the same tremolo as the samples it is added to.
        const double t = static_cast<double>(i) / Synthesizer::kSampleRate;
        const double clipT = static_cast<double>(at) / Synthesizer::kSampleRate;
        double f = n.freq;
        // Glides by equal ratios, which sounds even in pitch: 440 to 220 Hz passes about 311 Hz
        // halfway through the hold. The min keeps the release at the final pitch.
        if (ratio != 1.0) f *= std::pow(ratio, std::min(1.0, n.hold > 0 ? t / n.hold : 1.0));
        if (l.vibrato.second != 0)
            f *= 1.0 + l.vibrato.second * std::sin(kTwoPi * l.vibrato.first * t);
        double s = 0;
        switch (l.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                s = phase < l.duty ? 1.0 : -1.0;
                break;
            case Wave::Saw:
                s = 2.0 * phase - 1.0;
                break;
            case Wave::Triangle:
                s = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Wave::Noise:
                s = noise.Next();
                break;
        }
        // Phase is accumulated rather than computed as frequency times t, so a changing pitch
        // causes no jumps in the wave. Keeping it within 0 to 1 is what the square, saw and
        // triangle formulas rely on.
        phase += f / Synthesizer::kSampleRate;
        phase -= std::floor(phase);
        double amp = Envelope(l, t, n.hold);
        // The factor swings between 1 and 1 - depth, starting at 1 at clip time 0; a depth of 0.5
        // dips to half.
        if (l.tremolo.second != 0)
            amp *=
                1.0 - l.tremolo.second * (0.5 - 0.5 * std::cos(kTwoPi * l.tremolo.first * clipT));
        out[static_cast<size_t>(at)] += s * amp;
    }
}

// One-pole filters. For a looping clip the filter runs through twice so it
// enters the start in the state it leaves the end: no click at the seam.
void Filter(const Layer& l, bool loop, std::vector<double>& buf) {
    if (l.lowpass <= 0 && l.highpass <= 0) return;
    // Share of the gap to the input closed per sample: 2000 Hz gives about 0.25. With no lowpass
    // it is 1, so `low` simply equals the input.
    const double aLow =
        l.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * l.lowpass / Synthesizer::kSampleRate) : 1.0;
    const double aHigh =
        l.highpass > 0 ? 1.0 - std::exp(-kTwoPi * l.highpass / Synthesizer::kSampleRate) : 0.0;
    double low = 0, hp = 0;
    // In place: each sample is read before it is written over.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < buf.size(); ++i) {
            low += aLow * (buf[i] - low);
            // `hp` follows the slow part of the signal; taking it away from `low` leaves the high
            // part.
            hp += aHigh * (low - hp);
            // Pass 0 only settles `low` and `hp` and writes nothing, so pass 1 still filters the
            // original samples.
            if (pass == 1) buf[i] = l.highpass > 0 ? low - hp : low;
        }
    }
}

Layer ReadLayer(const nlohmann::json& j, const std::string& at, double length) {
    if (!j.is_object()) Fail(at, "expected an object");
    // A key missing from this list is rejected, so a new field must be added here as well as read.
    // The last three are read by ReadNotes.
    static const char* known[] = {"wave", "freq",    "freqEnd", "start",   "duration",
                                  "gain", "attack",  "decay",   "sustain", "release",
                                  "duty", "vibrato", "tremolo", "lowpass", "highpass",
                                  "seed", "notes",   "step",    "gate"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Fail(at, "unknown field \"" + it.key() + "\"");
    }
    Layer l;
    // Checked first because value() would throw the library's own type error, without the field's
    // path.
    if (j.contains("wave") && !j["wave"].is_string()) Fail(at + ".wave", "expected text");
    const std::string wave = j.value("wave", std::string("sine"));
    if (wave == "sine")
        l.wave = Wave::Sine;
    else if (wave == "square")
        l.wave = Wave::Square;
    else if (wave == "saw")
        l.wave = Wave::Saw;
    else if (wave == "triangle")
        l.wave = Wave::Triangle;
    else if (wave == "noise")
        l.wave = Wave::Noise;
    else
        Fail(at + ".wave", "unknown wave \"" + wave + "\"");
    l.freq = Num(j, "freq", 0, at);
    l.freqEnd = Num(j, "freqEnd", 0, at);
    l.start = Num(j, "start", 0, at);
    // Needs `start` to be read already: length 0.7 and start 0.2 give 0.5. A start beyond the clip
    // makes this default negative, which the check below rejects.
    l.duration = Num(j, "duration", length - l.start, at);
    l.gain = Num(j, "gain", 1, at);
    l.attack = Num(j, "attack", l.attack, at);
    l.decay = Num(j, "decay", l.decay, at);
    l.sustain = Num(j, "sustain", l.sustain, at);
    l.release = Num(j, "release", l.release, at);
    l.duty = Num(j, "duty", 0.5, at);
    l.vibrato = Pair(j, "vibrato", at);
    l.tremolo = Pair(j, "tremolo", at);
    l.lowpass = Num(j, "lowpass", 0, at);
    l.highpass = Num(j, "highpass", 0, at);
    // Clamped before the cast because converting a double outside the range of uint32_t is
    // undefined.
    l.seed = static_cast<uint32_t>(std::clamp(Num(j, "seed", 1, at), 0.0, 4294967295.0));
    if (l.attack < 0 || l.decay < 0 || l.release < 0 || l.duration < 0 || l.start < 0)
        Fail(at, "times cannot be negative");
    return l;
}

// Gives the layer's notes with start times in clip seconds: one long note without "notes",
// otherwise the pattern repeated over the duration. For "C4 E4 . G4 - x" with step 0.25 and gate
// 0.9, G4 starts at 0.75 and holds 2 * 0.25 * 0.9 = 0.45 seconds, and the pattern repeats every
// 1.5 seconds.
std::vector<Note> ReadNotes(const nlohmann::json& j, const Layer& l, const std::string& at) {
    std::vector<Note> notes;
    if (!j.contains("notes")) {
        if (l.wave != Wave::Noise && l.freq <= 0) Fail(at + ".freq", "needs a pitch above 0 Hz");
        notes.push_back({l.start, l.duration, l.freq});
        return notes;
    }
    if (!j["notes"].is_string()) Fail(at + ".notes", "expected text");
    const double step = Num(j, "step", 0, at);
    if (step <= 0) Fail(at + ".step", "a sequence needs a step above 0 seconds");
    const double gate = std::clamp(Num(j, "gate", 0.9, at), 0.01, 1.0);
    std::vector<std::string> tokens;
    std::istringstream in(j["notes"].get<std::string>());
    for (std::string t; in >> t;) tokens.push_back(t);
    if (tokens.empty()) Fail(at + ".notes", "no steps");
    // One pass of the pattern: (first step, steps held, pitch).
    struct Ev {
        int step, len;
        double freq;
    };
    std::vector<Ev> pattern;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const std::string& t = tokens[k];
        if (t == ".") continue;
        if (t == "-") {
            // Extends the last note only if it reaches right up to this step. After a rest, or at
            // the start of the pattern, "-" is one more silent step.
            if (!pattern.empty() && pattern.back().step + pattern.back().len == static_cast<int>(k))
                ++pattern.back().len;
            continue;
        }
        double f = 0;
        if (t == "x") {
            if (l.wave != Wave::Noise && l.freq <= 0)
                Fail(at + ".freq", "hits (\"x\") need a pitch above 0 Hz");
            f = l.freq;
        } else {
            try {
                f = Synthesizer::NoteFrequency(t);
            } catch (const std::exception& e) {
                // Thrown again so that the message names the layer as well as the bad token.
                Fail(at + ".notes", e.what());
            }
        }
        pattern.push_back({static_cast<int>(k), 1, f});
    }
    const double patternLength = step * static_cast<double>(tokens.size());
    // The small margin keeps rounding in the sum from adding a repeat right at the end.
    for (double base = l.start; base < l.start + l.duration - 1e-9; base += patternLength)
        for (const Ev& e : pattern) {
            double s = base + e.step * step;
            // Only the start is tested; a note that begins in time keeps its full hold.
            if (s >= l.start + l.duration - 1e-9) continue;
            notes.push_back({s, e.len * step * gate, e.freq});
        }
    return notes;
}

}  // namespace

float Synthesizer::NoteFrequency(const std::string& note) {
    // Semitones above C, because octave numbers change at C and not at A.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        throw std::runtime_error("\"" + note + "\" is not a note (like A4, C#5, Bb2)");
    // An accidental may leave 0 to 11 and carry into the next octave: Cb4 gives -1 + 60 = 59, the
    // same as B3.
    int midi = semis[note[0] - 'A'];
    size_t k = 1;
    if (note[k] == '#') {
        ++midi;
        ++k;
    } else if (note[k] == 'b') {
        --midi;
        ++k;
    }
    // Catches names that end after the accidental, such as "A#", and negative octaves.
    if (k >= note.size() || note.find_first_not_of("0123456789", k) != std::string::npos)
        throw std::runtime_error("\"" + note + "\" is not a note (like A4, C#5, Bb2)");
    int octave = std::stoi(note.substr(k));
    // C4 is 60 and A4 is 9 + 60 = 69, the 440 Hz reference below.
    midi += 12 * (octave + 1);
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Parts stay in recipe order, since RenderScore mixes a part's index into its noise seed.
struct Synthesizer::Score {
    struct Part {
        Layer layer;
        std::vector<Note> notes;
    };
    size_t frames = 0;
    double gain = 1;
    bool loop = false;
    std::vector<Part> parts;
};

std::shared_ptr<const Synthesizer::Score> Synthesizer::Read(const nlohmann::json& recipe) {
    if (!recipe.is_object()) Fail("recipe", "expected an object");
    for (auto it = recipe.begin(); it != recipe.end(); ++it)
        if (it.key() != "length" && it.key() != "gain" && it.key() != "loop" &&
            it.key() != "layers")
            Fail("recipe", "unknown field \"" + it.key() + "\"");
    const double length = Num(recipe, "length", 0, "recipe");
    if (length <= 0 || length > 120) Fail("length", "expected 0 to 120 seconds");
    auto score = std::make_shared<Score>();
    score->gain = Num(recipe, "gain", 1, "recipe");
    if (recipe.contains("loop")) {
        if (!recipe["loop"].is_boolean()) Fail("loop", "expected true or false");
        score->loop = recipe["loop"].get<bool>();
    }
    if (!recipe.contains("layers") || !recipe["layers"].is_array() || recipe["layers"].empty())
        Fail("layers", "expected a list of at least one layer");
    score->frames = static_cast<size_t>(std::llround(length * kSampleRate));
    const auto& layers = recipe["layers"];
    for (size_t k = 0; k < layers.size(); ++k) {
        const std::string at = "layers[" + std::to_string(k) + "]";
        // The layer comes first because ReadNotes uses its start, duration, pitch and wave.
        Layer l = ReadLayer(layers[k], at, length);
        std::vector<Note> notes = ReadNotes(layers[k], l, at);
        score->parts.push_back({l, std::move(notes)});
    }
    return score;
}

size_t Synthesizer::Frames(const Score& score) {
    return score.frames;
}

std::vector<float> Synthesizer::RenderScore(const Score& score) {
    const size_t total = score.frames;
    std::vector<double> mix(total, 0.0);
    for (size_t k = 0; k < score.parts.size(); ++k) {
        const Layer& l = score.parts[k].layer;
        std::vector<double> buf(total, 0.0);
        // The index gives layers with equal seeds different noise. One generator serves all notes
        // of the layer, so repeated hits do not repeat the same samples.
        Noise noise(l.seed * 2654435761u + static_cast<uint32_t>(k));
        for (const Note& n : score.parts[k].notes) RenderNote(l, n, noise, score.loop, buf);
        Filter(l, score.loop, buf);
        for (size_t i = 0; i < total; ++i) mix[i] += buf[i] * l.gain;
    }
    std::vector<float> out(total);
    // Clamped only after the gain, so layers that sum to 1.5 with a gain of 0.5 come out at 0.75,
    // undistorted.
    for (size_t i = 0; i < total; ++i)
        out[i] = static_cast<float>(std::clamp(mix[i] * score.gain, -1.0, 1.0));
    return out;
}

std::vector<float> Synthesizer::Render(const nlohmann::json& recipe) {
    return RenderScore(*Read(recipe));
}

}  // namespace engine
