#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace engine {

// The voices that are sounding and how they are mixed to stereo at 44.1 kHz.
// Used by the AudioSystem: the sound device's thread pulls samples with Mix,
// and with no device the engine moves time on with Advance, so a voice ends
// at the same moment either way. Every call is safe from any thread.
class AudioMixer {
public:
    static constexpr int kOutputRate = 44100;

    struct Voice {
        float gain = 1.0f;   // volume x mute, before the master gain
        float pitch = 1.0f;  // playback rate, 0 to 3
        bool loop = false;
        bool paused = false;
    };

    // A new voice from the clip's start; returns its id (0 for an empty clip).
    uint32_t Start(std::shared_ptr<const AudioClip::Data> clip, const Voice& settings);
    void Update(uint32_t id, const Voice& settings);
    void Stop(uint32_t id);
    // Still sounding (or paused); false once ended or stopped.
    bool Exists(uint32_t id) const;
    bool Paused(uint32_t id) const;
    // Seconds into the clip.
    float Position(uint32_t id) const;
    size_t VoiceCount() const;

    void SetMasterGain(float gain);
    float MasterGain() const;

    // Writes `frames` stereo frames (L, R interleaved) of the mix, moving every
    // voice on; ended voices are dropped.
    void Mix(float* out, int frames);
    // Moves every voice on by `seconds` without making sound.
    void Advance(double seconds);

private:
    struct Playing {
        std::shared_ptr<const AudioClip::Data> clip;
        Voice settings;
        double position = 0;  // in clip frames
    };
    static bool Step(Playing& p, double frames);

    mutable std::mutex mutex_;
    std::map<uint32_t, Playing> voices_;
    uint32_t nextId_ = 1;
    float master_ = 1.0f;
};

}  // namespace engine
