#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineSubsystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioDevice;
class Engine;

// The engine's sound: clips by name, the voices that are playing, the master
// volume and the output.
//
// Without a device (tests, the headless runner, a machine without sound)
// nothing is heard, but every voice still runs on real time: a clip that is
// not looping stops playing once its length (over its pitch) has passed, as
// it would through speakers. The window build calls OpenDevice once; if no
// device can be opened the game carries on silently after one warning.
//
// What is heard is each source's volume x the master volume. It is silent
// while every AudioListener in the world is disabled (a scene with no
// listener at all is heard).
class AudioSystem : public EngineSubsystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Current();

    // assets/sounds/<name>.wav, else the recipe assets/sounds/<name>.json
    // (see Synthesizer), else a clip registered under that name. Loaded once.
    // A recipe of 4 s or more (a tune) is made in the background once it is
    // first played with a sound device open (or its samples are read): the
    // clip comes back at once and plays as silence until they are there.
    // Throws std::runtime_error naming the file when none loads.
    AudioClip Clip(const std::string& name);
    void RegisterClip(const AudioClip& clip);

    // Opens the sound device through SDL (SDL_AUDIODRIVER picks the driver).
    // On failure logs one warning and stays silent; returns whether it opened.
    bool OpenDevice();
    void CloseDevice();
    bool deviceOpen() const;

    void SetMasterVolume(float volume);  // 0 to 1
    float masterVolume() const { return masterVolume_; }
    bool audible() const;

    AudioMixer& mixer() { return mixer_; }

    // Listener bookkeeping (AudioListener calls these).
    void ListenerAdded(int delta);
    void ListenerEnabled(int delta);

    // Moves voices on by the frame's real time when there is no device.
    void LateFrame() override;

    static bool IsValidName(const std::string& name);

private:
    void RefreshGain();

    Engine& engine_;
    std::filesystem::path root_;
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, AudioClip> clips_;
    // Makes tunes in the background (joined when the system goes).
    std::shared_ptr<AudioClip::Makers> makers_;
    float masterVolume_ = 1.0f;
    int listeners_ = 0;
    int enabledListeners_ = 0;
};

}  // namespace engine
