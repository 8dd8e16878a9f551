#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

// Plays clips. Play starts `clip` from its beginning (a second Play
// restarts it); PlayOneShot lays another clip over whatever is playing, at
// the source's volume times `volumeScale`. Volume, mute and pitch changes
// apply at once to everything the source is playing; Stop (and disabling the
// source or its object) stops all of it. Sound runs on real time: the time
// scale does not slow or pause it.
//
// playOnAwake plays `clip` each time the source becomes enabled. It is off
// by default: sources in data say when they should start.
class AudioSource : public Component {
public:
    AudioClip clip;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float value);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool value);
    float pitch() const { return pitch_; }
    void SetPitch(float value);  // clamped to 0..3
    bool loop() const { return loop_; }
    void SetLoop(bool value);

    void Play();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Something of this source is sounding (paused sound does not count).
    bool isPlaying() const;
    // Seconds into `clip` of the sound Play started.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        uint32_t voice;
        float scale;
    };
    void Refresh();
    bool CanPlay(const char* what) const;

    float volume_ = 1.0f;
    bool mute_ = false;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
    uint32_t voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
