#pragma once
#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"

namespace engine {
class GameObject;
}
namespace packages {
class AutoMoveAndRotate;
}

namespace game {

class AudioController;

// The bonus level: no stops, a set of coins along the streets. Every coin pays
// `CashPerCoin` at once; the last one ends the level with a slow-motion
// celebration round the still rolling vehicle, and the level pays the coins'
// worth again.
class LevelBonus : public CareerLevelScript {
public:
    engine::Ref<game::AudioController> AudioController;  // taken at creation
    engine::Ref<engine::GameObject> CoinsPrefab;         // the coin set
    engine::Ref<engine::GameObject> CoinsParent;         // its copy in the level
    int totalCoinsToPick = 0;
    int CashPerCoin = 0;
    int TotalCollectReward = 0;
    float AnimLifeTime = 5;  // real seconds the celebration lasts
    float Cam_Dist = 8.5f;
    float Cam_Height = 5;
    engine::Ref<engine::GameObject> FailCamTarget;
    engine::Ref<packages::AutoMoveAndRotate> FailCamTargetRotate;

    LevelBonus();

    void OnLevelComplete() override;
    void CompleteTrigger() override;
    void OnCompleteAnimFinish() override;
    // What the coins are worth together.
    void CalculateCollectAward();

protected:
    void OnCreated() override;
    void OnStarted() override;
    // No stops and no paths: nothing to reset or place.
    void ResetPathsAfterStart() override {}
    void PlaceStops() override {}

private:
    bool celebrating_ = false;
};

}  // namespace game
