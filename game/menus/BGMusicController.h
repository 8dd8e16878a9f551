#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/tween/Tween.h"

namespace game {

// Background music for the whole run. The first one made keeps itself across
// scene loads and later copies remove themselves. It plays the menu and the
// gameplay track on the AudioSource on its own object, fades the music out
// and in at fixed levels, sets the master volume, plays the click sound, and
// ends a play-once level or a free trial when the program quits.
//
// The music source is the first AudioSource on the object that is not
// ClickAS, so the click source may sit on the same object.
class BGMusicController : public engine::Component {
public:
    static BGMusicController* Instance();

    // Music levels of the fades; they do not follow the saved music volume.
    static constexpr float kFadeLevel = 0.25f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr float kFadeInSeconds = 2.0f;

    engine::AudioClip MenuClip, GamePlayClip;
    engine::Ref<engine::AudioSource> ClickAS;
    engine::AudioClip Click_AudioClip;

    // The music source (found on first use when not yet known); null when the
    // object has none.
    engine::AudioSource* MusicSource();

    void PlayClickSound();
    void SetMusicMute(bool mute);
    // Also stops a running fade: the player's own choice wins over it.
    void SetMusicVolume(float volume);
    // The master volume every sound is heard at (the sound setting).
    void SetAudioListener(float volume);
    // 0.25 down to 0 over 0.5 s, and 0 up to 0.25 over 2 s, on real time. A new
    // fade replaces one still running.
    void FadeMusicOut();
    void FadeMusicIn();
    // Set that track and play it from its beginning.
    void ChangeMusicClip_Menu();
    void ChangeMusicClip_GamePlay();
    void ResetTrialTrainLevelStatus();
    // The restoring trial reset: trial flag cleared, last confirmed vehicle back.
    void ResetFreeDrivePrefs();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    bool IsInstance() const;
    void PlayTrack(const engine::AudioClip& track, const char* which);
    void Fade(float from, float to, float seconds);

    engine::Ref<engine::AudioSource> BGMusicSource;
    packages::Tween fade_;
};

}  // namespace game
