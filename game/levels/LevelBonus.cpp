/*
 * Runs a level won by collecting coins. Creation publishes the coin figures in StaticVariables and
 * copies the coin set into the level; the start hides stops and paths. Winning then goes through
 * three steps: OnLevelComplete freezes the clock and sets up the camera, CompleteTrigger starts
 * the slow-motion celebration a second later, and OnCompleteAnimFinish restores time, pays the
 * rewards and opens the complete panel.
 */
#include "game/levels/LevelBonus.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/menus/AudioController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/movers/AutoMoveAndRotate.h"

namespace game {

using SV = StaticVariables;

namespace {

// Counts the object itself as well as its descendants at any depth. An untagged root with 2 coins
// and a group of 3 gives 5; a tagged coin inside another tagged coin would count as a second one.
int CountCoins(engine::GameObject& set) {
    int n = set.CompareTag("Coin") ? 1 : 0;
    for (int i = 0; i < set.transform().childCount(); ++i)
        n += CountCoins(*set.transform().GetChild(i));
    return n;
}

}  // namespace

LevelBonus::LevelBonus()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd,
                                 .completion = LevelRow::Completion::Celebration}) {}

void LevelBonus::OnCreated() {
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        AudioController = refs->AudioController;
    // These values are static and outlast the level object, so each bonus level writes its own,
    // and does so before the HUD counter is refreshed.
    SV::TotalCoins = totalCoinsToPick;
    SV::CashPerCoin = CashPerCoin;
    SV::isBonusLevel = true;
    if (game::UIController* hud = UIController.Get()) {
        hud->UpdateCoinsCounter();
        engine::SetActiveIfAlive(hud->CoinsCounterPanel, true);
    }
    engine::GameObject* prefab = CoinsPrefab.Get();
    if (!prefab) {
        engine::Log::Error(TypeName() + " on '" + gameObject()->name +
                           "' has no CoinsPrefab: there is nothing to collect");
        return;
    }
    CoinsParent = engine::Instantiate(*prefab, gameObject());
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    CoinsParent->SetActive(true);
    // The last coin ends the level: a count the set cannot reach would leave it unfinished.
    if (int inSet = CountCoins(*CoinsParent); inSet != totalCoinsToPick)
        engine::Log::Error(TypeName() + " on '" + gameObject()->name + "' counts " +
                           std::to_string(totalCoinsToPick) + " coins but its set holds " +
                           std::to_string(inSet));
}

// The inherited settings and stop controller can still carry paths and stops; they are hidden
// because this level has no use for them.
void LevelBonus::OnStarted() {
    if (const LevelSettings* s = Settings()) {
        engine::SetActiveIfAlive(s->PathToPickUp, false);
        engine::SetActiveIfAlive(s->PathToDrop, false);
    }
    if (game::StopController* stops = StopController.Get()) {
        engine::SetActiveIfAlive(stops->PickUpStop, false);
        engine::SetActiveIfAlive(stops->DropStop, false);
    }
    if (game::GameManager* gm = GameManager.Get())
        engine::SetActiveIfAlive(gm->FuelStationsIndicators, true);
}

// 20 coins at 50 each give 1000. The result is only stored in the field; nothing is paid here.
void LevelBonus::CalculateCollectAward() {
    TotalCollectReward = totalCoinsToPick * CashPerCoin;
}

void LevelBonus::OnLevelComplete() {
    game::GameManager* gm = GameManager.Get();
    // A repeated call during the celebration is ignored. The manager is checked before the flag is
    // set, so a call without one does not use up the single celebration.
    if (!running() || celebrating_ || !gm) return;
    celebrating_ = true;
    // The level is won: the clock must not run out during the celebration.
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        if (game::Timer* timer = refs->Timer.Get()) timer->ActivateTimer = false;
    engine::SetActiveIfAlive(CoinsParent, false);
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    gm->SetCamAttributesTo(gm->CompCam.Get(), Cam_Dist, Cam_Height, 5, 5);
    auto* parts = engine::FindInChildren<VehicleComponents>(CurrentVehicle);
    // The vehicle may lack these parts or the target; the celebration then goes on without the
    // rotating camera target.
    FailCamTarget = parts ? parts->FailCamTarget.Get() : nullptr;
    if (engine::GameObject* target = FailCamTarget.Get()) {
        FailCamTargetRotate = target->GetComponent<packages::AutoMoveAndRotate>();
        if (packages::AutoMoveAndRotate* rotator = FailCamTargetRotate.Get())
            rotator->SetEnabled(true);
        if (auto* follow = engine::FindInChildren<packages::SmoothFollow>(gm->CompCam))
            follow->target = target;
    }
    // The vehicle is not stopped: it rolls on under the camera.
    Invoke("CompleteTrigger", 1.0f);
}

// OnLevelComplete schedules this by its name as a string, so a rename has to change that string
// too.
void LevelBonus::CompleteTrigger() {
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    // OnCompleteAnimFinish sets the scale back to 1.
    engine::Time::SetTimeScale(0.5f);
    // The drag slows the rolling vehicle gradually, until StopVehicle() halts it at the end.
    if (engine::Rigidbody* body = gm->CurrentVehicle_RB.Get()) body->drag = 1;
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    // With the default AnimLifeTime of 5 the animation gets 2.5 game seconds, which at half speed
    // pass in 5 real ones. Listener and duration are set before LevelCompAnim is switched on
    // below, so whatever starts with it finds them ready.
    if (AnimCamContoller* anim = CompletionAnimation()) {
        anim->OnAnimComplete.AddListener([this] { OnCompleteAnimFinish(); }, this);
        // Game seconds at half speed: the celebration lasts AnimLifeTime real seconds.
        anim->AnimLifeTime = AnimLifeTime * 0.5f;
    }
    engine::SetActiveIfAlive(gm->Coin_CelebrationParticles, true);
    if (game::AudioController* audio = AudioController.Get())
        audio->PlayThisOneShot(audio->CrowdCheer_SFX);
    engine::SetActiveIfAlive(gm->LevelCompAnim, true);
}

// Time returns to full speed and the rewards are earned before the panel opens, so the panel comes
// up with the payment already made. Without settings it still opens, with an empty text.
void LevelBonus::OnCompleteAnimFinish() {
    if (game::GameManager* gm = GameManager.Get()) gm->StopVehicle();
    engine::Time::SetTimeScale(1);
    EarnCompletionRewards();
    const LevelSettings* s = Settings();
    if (game::UIController* hud = UIController.Get())
        hud->ShowLevelCompletePanel(s ? s->LevelCompleteInst : std::string());
}

}  // namespace game

using game::LevelBonus;

// The camera target and its rotator are not registered, since OnLevelComplete looks them up on the
// current vehicle.
KERBSIDE_COMPONENT(LevelBonus, "LevelBonus") {
    type.Base<game::CareerLevelScript>()
        .Field("CoinsPrefab", &LevelBonus::CoinsPrefab)
        .Field("CoinsParent", &LevelBonus::CoinsParent)
        .Field("totalCoinsToPick", &LevelBonus::totalCoinsToPick)
        .Field("CashPerCoin", &LevelBonus::CashPerCoin)
        .Field("TotalCollectReward", &LevelBonus::TotalCollectReward)
        .Field("AnimLifeTime", &LevelBonus::AnimLifeTime)
        .Field("Cam_Dist", &LevelBonus::Cam_Dist)
        .Field("Cam_Height", &LevelBonus::Cam_Height)
        .Op("CalculateCollectAward", &LevelBonus::CalculateCollectAward);
}
