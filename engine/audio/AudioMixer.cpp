/*
 * Keeps the sounding voices in a map by id and moves them through their clips, either adding their
 * samples to a stereo buffer (Mix) or by time alone (Advance). Both rely on Step to say when a
 * voice wraps or ends, and erase ended voices as they iterate. One non-recursive mutex guards the
 * voices, the id counter and the master gain, so code holding it must not call a public method
 * that locks.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Gain has no upper limit here, so a scale above 1 still amplifies. Pitch must not be negative: a
// position below zero could not be turned into a sample index in Mix.
AudioMixer::Voice Clamped(AudioMixer::Voice v) {
    v.gain = std::max(0.0f, v.gain);
    v.pitch = std::clamp(v.pitch, 0.0f, 3.0f);
    return v;
}
}  // namespace

uint32_t AudioMixer::Start(std::shared_ptr<const AudioClip::Data> clip, const Voice& settings) {
    // Zero means "no voice" to callers. An empty clip must not get in, since a looping one would
    // make Step take a remainder by zero.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t id = nextId_++;
    // When the counter wraps past 4294967295, zero is skipped because it is reserved for "no
    // voice".
    if (nextId_ == 0) nextId_ = 1;
    voices_[id] = Playing{std::move(clip), Clamped(settings), 0.0};
    return id;
}

void AudioMixer::Update(uint32_t id, const Voice& settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown id is ignored, so a caller may still hold the id of a voice that has ended.
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings = Clamped(settings);
}

void AudioMixer::Stop(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(id);
}

bool AudioMixer::Exists(uint32_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.count(id) != 0;
}

bool AudioMixer::Paused(uint32_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.settings.paused;
}

float AudioMixer::Position(uint32_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0;
    // Positions count clip frames, so the clip's own rate turns them into seconds: frame 22050 of
    // a 44100 Hz clip is 0.5 s at whatever pitch.
    return static_cast<float>(it->second.position / it->second.clip->sampleRate);
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

void AudioMixer::SetMasterGain(float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = std::max(0.0f, gain);
}

float AudioMixer::MasterGain() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return master_;
}

// Moves a voice on by `frames` clip frames; false once it has ended.
bool AudioMixer::Step(Playing& p, double frames) {
    // Within a thousandth of a frame of the end counts as the end: frame
    // times summed in floats must not leave a voice alive for one more frame.
    constexpr double kSlack = 1e-3;
    const double total = static_cast<double>(p.clip->frames());
    p.position += frames;
    if (p.position < total - kSlack) return true;
    if (!p.settings.loop) return false;
    // The remainder keeps the overshoot, so a loop stays in time: in a 1000-frame clip, 998.5 + 3
    // gives 1001.5 and wraps to 1.5. It also copes with a step longer than the clip.
    p.position = std::fmod(p.position, total);
    if (p.position > total - kSlack) p.position = 0;
    return true;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        if (p.settings.paused) {
            ++it;
            continue;
        }
        const AudioClip::Data& c = *p.clip;
        const size_t total = c.frames();
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5, a 44100 Hz clip at
        // pitch 2 moves 2.
        const double step = p.settings.pitch * c.sampleRate / kOutputRate;
        const float gain = p.settings.gain * master_;
        bool alive = true;
        if (!c.ready()) {
            // Still being made: silent, but on time.
            alive = Step(p, step * frames);
            if (alive)
                ++it;
            else
                it = voices_.erase(it);
            continue;
        }
        for (int f = 0; f < frames && alive; ++f) {
            // Linear interpolation between neighbouring frames; the last
            // frame of a looping clip blends into its first.
            const size_t i0 = static_cast<size_t>(p.position);
            size_t i1 = i0 + 1;
            if (i1 >= total) i1 = p.settings.loop ? 0 : i0;
            // At position 2.25 this is 0.25, so samples 0.4 and 0.8 at frames 2 and 3 blend to
            // 0.5.
            const float frac = static_cast<float>(p.position - static_cast<double>(i0));
            float l, r;
            if (c.channels == 2) {
                l = c.samples[i0 * 2] + (c.samples[i1 * 2] - c.samples[i0 * 2]) * frac;
                r = c.samples[i0 * 2 + 1] + (c.samples[i1 * 2 + 1] - c.samples[i0 * 2 + 1]) * frac;
            } else {
                l = r = c.samples[i0] + (c.samples[i1] - c.samples[i0]) * frac;
            }
            // Voices add up without a limit here; AudioDevice::Fill clamps the sum to -1..1.
            out[f * 2] += l * gain;
            out[f * 2 + 1] += r * gain;
            alive = Step(p, step);
        }
        if (alive)
            ++it;
        else
            it = voices_.erase(it);
    }
}

void AudioMixer::Advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        // Paused voices skip Step and stay alive. For the others, 0.5 s at pitch 2 of a 44100 Hz
        // clip is 44100 clip frames, the distance Mix would cover.
        bool alive = p.settings.paused || Step(p, seconds * p.settings.pitch * p.clip->sampleRate);
        if (alive)
            ++it;
        else
            it = voices_.erase(it);
    }
}

}  // namespace engine
