#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

// The gameplay scene's sound-effect player: one-shot effects that level
// scripts, contacts, fuel and the HUD play through one source. Missing
// sources or clips are skipped.
class AudioController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> ASourceSFX, ClickAS;
    engine::AudioClip Click_AudioClip;
    engine::AudioClip ObstacleHitSFX, CheckPointPick_SFX, CoinPick_SFX, CrowdCheer_SFX;

    // Plays `clip_x` once on ASourceSFX, over whatever it is playing.
    void PlayThisOneShot(const engine::AudioClip& clip_x);
    // Stops everything ASourceSFX plays (leaving a level).
    void StopPlayingSFX();
    void PlayClickSound();
};

}  // namespace game
