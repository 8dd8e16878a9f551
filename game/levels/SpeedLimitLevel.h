#pragma once
#include <string>

#include "game/levels/CareerLevelScript.h"

namespace game {

// A Career level driven under a speed limit: the limit sign shows from the
// start, the check runs every frame once the intro is over, a warning shows
// near the limit, and going over it plays the fail cut-scene (over-speed).
// Completing the level earns the third star.
class SpeedLimitLevel : public CareerLevelScript {
public:
    bool OffSpeedLimit = false;         // no limit (900)
    float SpeedLimit = 30.5f;           // speedometer units; vehicle units from the start on
    float WarningLimit = 24.37f;        // speedometer units; vehicle units from the start on
    float SpeedLimitFactor = 0.38125f;  // speedometer units to the vehicle's speed units
    std::string FromulaExp = "SpeedLimit = SpeedLimitFactor * NormalSpeed (here 70)";
    bool CheckSpeed = false;  // run-time: the check is live
    float currentSpeed = 0;   // run-time: last sampled speed

    ~SpeedLimitLevel() override = 0;

    // The limit as the speedometer shows it.
    float DisplayedLimit() const;

protected:
    using CareerLevelScript::CareerLevelScript;

    void OnStarted() override;
    void OnIntroEnded() override;
    void Update() override;
    void OnLevelFail() override;

private:
    void BreakLimit();
};

}  // namespace game
