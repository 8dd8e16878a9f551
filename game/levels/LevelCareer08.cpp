/*
 * Runs a level where the bus is slowed and smoking until a garage visit puts it right. OnCreated
 * prepares the garage and a separate smoke object, and OnStarted caps the speed and shuts the
 * pick-up. OnReachingGarage then opens the tuning stage, OnTuningComplete starts a fade, and
 * TuningComplete makes the changes a moment later. Two flags keep that order: inGarage_ is true
 * only between arrival and repair, and tuned_ stays true once the repair is done.
 */
#include "game/levels/LevelCareer08.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/Fade.h"
#include "game/vehicle/EngineStarter.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleController.h"

namespace game {

namespace {

// Asks for the screen fade if there is one; without it the level carries on with a plain cut.
void FadeScreen() {
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}

}  // namespace

LevelCareer08::LevelCareer08()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd, .achievement = 8}) {}

void LevelCareer08::OnCreated() {
    if (game::GameManager* gm = GameManager.Get()) {
        // The garage objects are taken from the game manager here, replacing whatever the fields
        // held before.
        MechGarage_Interior = gm->MechGarage_Interior;
        MechGarage_Door = gm->MechGarage_Door;
    }
    // The garage stands open for the bus.
    engine::SetActiveIfAlive(MechGarage_Interior, true);
    engine::SetActiveIfAlive(MechGarage_Door, false);
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        EngineStarter = refs->EngineStarter;
    // A copy: the engine starter shows and hides the vehicle's own smoke
    // around the start, and must not put the fault's smoke out with it.
    auto* parts = engine::FindInChildren<VehicleComponents>(CurrentVehicle);
    // Stays null when the vehicle has no components object or no smoke, and the level then runs
    // with the speed cap alone.
    engine::GameObject* own =
        parts && parts->SmokeParticles ? parts->SmokeParticles->gameObject() : nullptr;
    if (own) {
        // The copy goes under the same parent as the original and starts inactive, so nothing
        // smokes before the engine start event.
        SmokeParticles = engine::Instantiate(*own, own->transform().parent());
        SmokeParticles->name = "FaultySmoke";
        SmokeParticles->SetActive(false);
    }
}

void LevelCareer08::OnStarted() {
    if (game::EngineStarter* starter = EngineStarter.Get())
        starter->OnEngineStartEvent.AddListener([this] { ActivateFaultyEngineSmoke(); }, this);
    // The garage comes first: the stop takes nobody until the repair.
    if (game::StopController* stops = StopController.Get())
        engine::SetActiveIfAlive(stops->PickUpTrigger, false);
    // Must follow OnCreated, which makes the smoke copy that this call sets up.
    PutVehicleOnLimit();
    Invoke("HideExtra", 2.0f);
}

// Remembers the vehicle's own top speed, then caps it, and makes the smoke copy ready. Run it once
// per level: a second run would store the cap as the vehicle's own speed. With an own speed of 90,
// the field keeps 90 and the vehicle gets 35 until RemoveVehicleLimit writes 90 back.
void LevelCareer08::PutVehicleOnLimit() {
    if (auto* car = engine::FindInChildren<packages::VehicleController>(CurrentVehicle)) {
        currentVehicleMaxSpeed = car->maxSpeed;
        car->maxSpeed = MaxFaultySpeed;
    }
    engine::GameObject* smoke = SmokeParticles.Get();
    if (!smoke) return;
    if (auto* ps = smoke->GetComponent<engine::ParticleSystem>()) {
        // Looping keeps the fault's smoke going for as long as the object is active, instead of
        // ending after one puff.
        ps->loop = true;
        ps->prewarm = true;
    }
    smoke->transform().SetLocalScale(FaultySmokeScale);
    smoke->transform().SetParent(CurrentVehicle.Get(), true);
    smoke->SetActive(false);
}

void LevelCareer08::ActivateFaultyEngineSmoke() {
    // An engine that is already tuned runs clean.
    if (!tuned_) engine::SetActiveIfAlive(SmokeParticles, true);
}

// Undoes PutVehicleOnLimit and relies on it having run first, since the saved speed is 0 until
// then.
void LevelCareer08::RemoveVehicleLimit() {
    if (auto* car = engine::FindInChildren<packages::VehicleController>(CurrentVehicle))
        car->maxSpeed = currentVehicleMaxSpeed;
    engine::SetActiveIfAlive(SmokeParticles, false);
}

// Runs two seconds after the start. Once the bus is tuned the pick-up path is the one to follow,
// so it must not be hidden any more.
void LevelCareer08::HideExtra() {
    if (const LevelSettings* s = Settings(); s && !tuned_)
        engine::SetActiveIfAlive(s->PathToPickUp, false);
}

void LevelCareer08::OnReachingGarage() {
    // The garage's trigger reports the bus once; it is tuned only once.
    if (!running() || inGarage_ || tuned_) return;
    // From here on the tuning steps are allowed; before arrival OnTuningComplete and
    // TuningComplete both return at once.
    inGarage_ = true;
    engine::SetActiveIfAlive(PathToGarage, false);
    engine::SetActiveIfAlive(GarageInd, false);
    if (game::GameManager* gm = GameManager.Get()) gm->StopVehicle();
    FadeScreen();
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    engine::SetActiveIfAlive(TuningAnim, true);
}

// TuningComplete does not touch the animation object, so hiding it is left to this separate
// operation.
void LevelCareer08::DeactivateTuningAnim() {
    engine::SetActiveIfAlive(TuningAnim, false);
}

void LevelCareer08::OnTuningComplete() {
    if (!inGarage_ || tuned_) return;
    FadeScreen();
    // The quarter second lets the fade get under way before the bus is moved and the garage
    // closes.
    Invoke("TuningComplete", 0.25f);
}

void LevelCareer08::TuningComplete() {
    // Checked again because tuned_ is still false during the delay: two quick calls of
    // OnTuningComplete schedule this twice, and the second run must do nothing.
    if (!inGarage_ || tuned_) return;
    tuned_ = true;
    inGarage_ = false;
    const LevelSettings* s = Settings();
    game::GameManager* gm = GameManager.Get();
    game::UIController* hud = UIController.Get();
    if (hud) engine::SetActiveIfAlive(hud->AnimSkipButton, false);
    if (s) engine::SetActiveIfAlive(s->PathToPickUp, true);
    if (game::StopController* stops = StopController.Get())
        engine::SetActiveIfAlive(stops->PickUpTrigger, true);
    if (gm) {
        // The bus is placed while it is still stopped, and only then allowed to drive on.
        gm->SetVehiclePosition(VehiclePosAfterTuning.Get());
        gm->ResumeVehicle();
    }
    // Comes after tuned_ is set, so a later engine start cannot bring back the smoke that this
    // puts out.
    RemoveVehicleLimit();
    ShowObjective(OnTuningCompleteInst);
    engine::SetActiveIfAlive(MechGarage_Door, true);
    engine::SetActiveIfAlive(MechGarage_Interior, false);
}

}  // namespace game

using game::LevelCareer08;

// HideExtra and TuningComplete are also named as strings in Invoke calls; keep those strings and
// the operation names the same.
KERBSIDE_COMPONENT(LevelCareer08, "LevelCareer08") {
    type.Base<game::CareerLevelScript>()
        .Field("EngineStarter", &LevelCareer08::EngineStarter)
        .Field("SmokeParticles", &LevelCareer08::SmokeParticles)
        .Field("MaxFaultySpeed", &LevelCareer08::MaxFaultySpeed)
        .Field("FaultySmokeScale", &LevelCareer08::FaultySmokeScale)
        .Field("PathToGarage", &LevelCareer08::PathToGarage)
        .Field("GarageInd", &LevelCareer08::GarageInd)
        .Field("TuningAnim", &LevelCareer08::TuningAnim)
        .Field("VehiclePosAfterTuning", &LevelCareer08::VehiclePosAfterTuning)
        .Field("OnTuningCompleteInst", &LevelCareer08::OnTuningCompleteInst)
        .Field("MechGarage_Interior", &LevelCareer08::MechGarage_Interior)
        .Field("MechGarage_Door", &LevelCareer08::MechGarage_Door)
        .Field("currentVehicleMaxSpeed", &LevelCareer08::currentVehicleMaxSpeed)
        .Op("PutVehicleOnLimit", &LevelCareer08::PutVehicleOnLimit)
        .Op("ActivateFaultyEngineSmoke", &LevelCareer08::ActivateFaultyEngineSmoke)
        .Op("RemoveVehicleLimit", &LevelCareer08::RemoveVehicleLimit)
        .Op("HideExtra", &LevelCareer08::HideExtra)
        .Op("OnReachingGarage", &LevelCareer08::OnReachingGarage)
        .Op("DeactivateTuningAnim", &LevelCareer08::DeactivateTuningAnim)
        .Op("OnTuningComplete", &LevelCareer08::OnTuningComplete)
        .Op("TuningComplete", &LevelCareer08::TuningComplete);
}
