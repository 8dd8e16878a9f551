/*
 * Keeps one music player alive across scene loads and offers it to other code through Instance().
 * Awake settles which copy stays; Start and OnApplicationQuit test that again, so a rejected copy
 * does no work there. Track changes, mute, volume and fades all reach the source through
 * MusicSource(), which finds it and remembers it. SetMusicVolume and the fades write the same
 * source volume, so each cancels a running fade before it starts.
 */
#include "game/menus/BGMusicController.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/state/StaticVariables.h"
#include "game/state/TrialPrefs.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<BGMusicController> g_instance;
}  // namespace

// Null before the first Awake and after the kept component is destroyed, so callers must test the
// result.
BGMusicController* BGMusicController::Instance() {
    return g_instance.Get();
}

bool BGMusicController::IsInstance() const {
    return g_instance.Get() == this;
}

void BGMusicController::Awake() {
    // An empty g_instance means that no copy has registered yet or that the earlier one is gone;
    // in both cases this copy takes over.
    if (g_instance && !IsInstance()) {
        // Removes the whole object, not just this component, so its audio sources go with it.
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void BGMusicController::Start() {
    if (!IsInstance()) return;  // a copy on its way out
    // The result is dropped on purpose: the call fills BGMusicSource ahead of its first use.
    MusicSource();
}

engine::AudioSource* BGMusicController::MusicSource() {
    // A remembered source that was destroyed reads as null here, which starts the search again.
    if (engine::AudioSource* known = BGMusicSource.Get()) return known;
    for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>()) {
        // Without this skip, a click source listed first would be given the music clip, the mute
        // and the fades.
        if (s == ClickAS.Get()) continue;
        BGMusicSource = s;
        return s;
    }
    return nullptr;
}

void BGMusicController::PlayClickSound() {
    engine::AudioSource* click = ClickAS.Get();
    if (click && Click_AudioClip) click->PlayOneShot(Click_AudioClip);
}

void BGMusicController::SetMusicMute(bool mute) {
    if (engine::AudioSource* music = MusicSource()) music->SetMute(mute);
}

void BGMusicController::SetMusicVolume(float volume) {
    // A fade left running would overwrite the new volume at its next step.
    fade_.Cancel();
    if (engine::AudioSource* music = MusicSource()) music->SetVolume(volume);
}

void BGMusicController::SetAudioListener(float volume) {
    engine::AudioListener::SetVolume(volume);
}

void BGMusicController::Fade(float from, float to, float seconds) {
    engine::AudioSource* music = MusicSource();
    if (!music) return;
    // Two fades running together would both write the volume, so the old one ends first.
    fade_.Cancel();
    // The callback runs over later frames, when the source may already be destroyed. A Ref then
    // reads as null and the step does nothing, where a raw pointer would dangle.
    engine::Ref<engine::AudioSource> target = music;
    fade_ = packages::Tween::Value(from, to, seconds,
                                   [target](float v) {
                                       if (engine::AudioSource* s = target.Get()) s->SetVolume(v);
                                   })
                .SetOnce()
                .SetOwner(this);
}

void BGMusicController::FadeMusicOut() {
    Fade(kFadeLevel, 0.0f, kFadeOutSeconds);
}

void BGMusicController::FadeMusicIn() {
    Fade(0.0f, kFadeLevel, kFadeInSeconds);
}

void BGMusicController::PlayTrack(const engine::AudioClip& track, const char* which) {
    engine::AudioSource* music = MusicSource();
    if (!music) {
        engine::Log::Debug(std::string("BGMusicController: no music source for the ") + which +
                           " track on " + gameObject()->Path());
        return;
    }
    music->clip = track;
    music->Play();
}

void BGMusicController::ChangeMusicClip_Menu() {
    PlayTrack(MenuClip, "menu");
}

void BGMusicController::ChangeMusicClip_GamePlay() {
    PlayTrack(GamePlayClip, "gameplay");
}

void BGMusicController::ResetTrialTrainLevelStatus() {
    engine::Prefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 0);
}

void BGMusicController::ResetFreeDrivePrefs() {
    TrialPrefs::ClearAndRestoreVehicle();
}

void BGMusicController::OnApplicationQuit() {
    // Only the kept copy resets the saved state.
    if (!IsInstance()) return;
    // A play-once level or a free trial never outlives the run.
    ResetTrialTrainLevelStatus();
    ResetFreeDrivePrefs();
}

}  // namespace game

using game::BGMusicController;

KERBSIDE_COMPONENT(BGMusicController, "BGMusicController") {
    type.Field("MenuClip", &BGMusicController::MenuClip)
        .Field("GamePlayClip", &BGMusicController::GamePlayClip)
        .Field("ClickAS", &BGMusicController::ClickAS)
        .Field("Click_AudioClip", &BGMusicController::Click_AudioClip)
        .Op("PlayClickSound", &BGMusicController::PlayClickSound)
        .Op("SetMusicMute", &BGMusicController::SetMusicMute)
        .Op("SetMusicVolume", &BGMusicController::SetMusicVolume)
        .Op("SetAudioListener", &BGMusicController::SetAudioListener)
        .Op("FadeMusicOut", &BGMusicController::FadeMusicOut)
        .Op("FadeMusicIn", &BGMusicController::FadeMusicIn)
        .Op("ChangeMusicClip_Menu", &BGMusicController::ChangeMusicClip_Menu)
        .Op("ChangeMusicClip_GamePlay", &BGMusicController::ChangeMusicClip_GamePlay)
        .Op("ResetTrialTrainLevelStatus", &BGMusicController::ResetTrialTrainLevelStatus)
        .Op("ResetFreeDrivePrefs", &BGMusicController::ResetFreeDrivePrefs);
}
