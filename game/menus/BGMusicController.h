#pragma once
#include <string>

#include "engine/object/Component.h"

namespace game {

// Background music. The first one made keeps itself across scene loads and
// later copies remove themselves, so the music never restarts on a load.
class BGMusicController : public engine::Component {
public:
    static BGMusicController* Instance();

    // Which clip plays: "menu" or "gameplay" (audio playback comes with the audio system).
    std::string currentClip;

    void ChangeMusicClip_Menu();
    void ChangeMusicClip_GamePlay();
    void ResetTrialTrainLevelStatus();
    // The restoring trial reset: trial flag cleared, last confirmed vehicle back.
    void ResetFreeDrivePrefs();

protected:
    void Awake() override;
    void OnApplicationQuit() override;
};

}  // namespace game
