/*
 * Plays sound effects through two sources: callers hand their own clip to PlayThisOneShot, while
 * the click has a source and a clip to itself. Stopping the effects therefore leaves a click
 * sounding, as long as the two references name different sources.
 */
#include "game/menus/AudioController.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void AudioController::PlayThisOneShot(const engine::AudioClip& clip_x) {
    // Looked up at each call, so a source that has been destroyed reads as null and the sound is
    // skipped.
    engine::AudioSource* sfx = ASourceSFX.Get();
    if (sfx && clip_x) sfx->PlayOneShot(clip_x);
}

void AudioController::StopPlayingSFX() {
    if (engine::AudioSource* sfx = ASourceSFX.Get()) sfx->Stop();
}

void AudioController::PlayClickSound() {
    engine::AudioSource* click = ClickAS.Get();
    if (click && Click_AudioClip) click->PlayOneShot(Click_AudioClip);
}

}  // namespace game

using game::AudioController;

KERBSIDE_COMPONENT(AudioController, "AudioController") {
    type.Field("ASourceSFX", &AudioController::ASourceSFX)
        .Field("ClickAS", &AudioController::ClickAS)
        .Field("Click_AudioClip", &AudioController::Click_AudioClip)
        .Field("ObstacleHitSFX", &AudioController::ObstacleHitSFX)
        .Field("CheckPointPick_SFX", &AudioController::CheckPointPick_SFX)
        .Field("CoinPick_SFX", &AudioController::CoinPick_SFX)
        .Field("CrowdCheer_SFX", &AudioController::CrowdCheer_SFX)
        .Op("StopPlayingSFX", &AudioController::StopPlayingSFX)
        .Op("PlayClickSound", &AudioController::PlayClickSound);
}
