/*
 * Runs a level that is lost by driving too fast. Both thresholds are scaled once at the start from
 * speedometer units to the vehicle's own units, and each later comparison uses the scaled values.
 * The intro's end sets CheckSpeed, which lets the per-frame check sample the speed meter. The
 * first sample over the limit clears that flag, stages the fail cut-scene and leaves the outcome
 * to the level's fail step, which takes the exceeded panel down again.
 */
#include "game/levels/SpeedLimitLevel.h"

#include <sstream>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/vehicle/SpeedMeterController.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/vehicle/VehicleInput.h"

namespace game {

namespace {

// General number format: no trailing zeros ("31.5", "71").
std::string NumberText(float v) {
    // The stream's default of six significant digits also hides float noise from scaling:
    // 30.500002 prints as "30.5".
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

SpeedLimitLevel::~SpeedLimitLevel() = default;

// Undoes the scaling of OnStarted, so it gives the speedometer figure only after that has run. A
// zero factor returns SpeedLimit as it is instead of dividing by zero.
float SpeedLimitLevel::DisplayedLimit() const {
    return SpeedLimitFactor != 0 ? SpeedLimit / SpeedLimitFactor : SpeedLimit;
}

void SpeedLimitLevel::OnStarted() {
    game::UIController* hud = UIController.Get();
    // Scaled in place, so this must run once per level: 30.5 * 0.38125 gives about 11.63, and a
    // second pass would shrink it again.
    SpeedLimit *= SpeedLimitFactor;
    WarningLimit *= SpeedLimitFactor;
    // Switched off, the limit is out of reach; the warning keeps its threshold.
    if (OffSpeedLimit) SpeedLimit = 900;
    if (!hud) return;
    engine::SetActiveIfAlive(hud->SpeedMeterLimitObj, true);
    // The sign shows the limit in the speedometer's own numbers.
    if (engine::GameObject* sign = hud->SpeedMeterLimitObj.Get())
        if (engine::GameObject* value = sign->transform().Find("Value"))
            if (auto* text = value->GetComponent<engine::Text>())
                text->text = OffSpeedLimit ? "--" : NumberText(DisplayedLimit());
}

void SpeedLimitLevel::OnIntroEnded() {
    CheckSpeed = true;
}

void SpeedLimitLevel::Update() {
    if (!CheckSpeed) return;
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    auto* meter =
        refs ? dynamic_cast<SpeedMeterController*>(refs->SpeedMeterController.Get()) : nullptr;
    // Without a meter nothing is sampled, so the limit cannot be broken and the warning panel
    // stays as it was.
    if (!meter) return;
    // Signed: reversing never breaks the limit.
    currentSpeed = meter->currentSpeed;
    // Strictly above: driving exactly at the limit is allowed, while the warning already shows at
    // its own threshold.
    if (currentSpeed > SpeedLimit) BreakLimit();
    if (game::UIController* hud = UIController.Get())
        engine::SetActiveIfAlive(hud->SpeedLimitWarningPanel, currentSpeed >= WarningLimit);
}

void SpeedLimitLevel::BreakLimit() {
    // Once: the check is off before the cut-scene starts.
    CheckSpeed = false;
    game::UIController* hud = UIController.Get();
    game::GameManager* gm = GameManager.Get();
    if (hud) hud->SetControls(false);
    if (gm)
        if (auto* follow = engine::FindInChildren<packages::SmoothFollow>(gm->FailCam)) {
            follow->target = CurrentVehicle;
            follow->distance = 10;
            follow->height = 20;
        }
    if (hud) {
        // The panel shows the limit plus one, not the sampled speed: a limit of 30.5 reads "31.5"
        // however fast the vehicle went.
        engine::SetTextIfAlive(hud->SpeedValueExcTxt, NumberText(DisplayedLimit() + 1));
        engine::SetActiveIfAlive(hud->SpeedLimitExceededPanel, true);
    }
    if (engine::GameObject* vehicle = CurrentVehicle.Get())
        if (auto* input = vehicle->GetComponentInChildren<packages::VehicleInput>(true))
            input->ResetAllVehicleInputs();
    // The duration is set before the cut-scene object is switched on below, so it is in place when
    // the animation starts.
    if (AnimCamContoller* fail = FailAnimation()) fail->AnimLifeTime = 2.5f;
    if (gm) engine::SetActiveIfAlive(gm->LevelFailAnim, true);
}

void SpeedLimitLevel::OnLevelFail() {
    if (game::UIController* hud = UIController.Get())
        engine::SetActiveIfAlive(hud->SpeedLimitExceededPanel, false);
    LevelScript::OnLevelFail();
}

}  // namespace game

using game::SpeedLimitLevel;

KERBSIDE_COMPONENT(SpeedLimitLevel, "SpeedLimitLevel") {
    type.Base<game::CareerLevelScript>()
        .Field("OffSpeedLimit", &SpeedLimitLevel::OffSpeedLimit)
        .Field("SpeedLimit", &SpeedLimitLevel::SpeedLimit)
        .Field("WarningLimit", &SpeedLimitLevel::WarningLimit)
        .Field("SpeedLimitFactor", &SpeedLimitLevel::SpeedLimitFactor)
        .Field("FromulaExp", &SpeedLimitLevel::FromulaExp)
        .Field("CheckSpeed", &SpeedLimitLevel::CheckSpeed)
        .Field("currentSpeed", &SpeedLimitLevel::currentSpeed);
}
