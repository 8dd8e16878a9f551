/*
 * Builds the gameplay scene in Awake and then acts on what it built. The static state (ModeID,
 * LevelID, VehicleID) and the current mode's table entry pick the vehicle and level templates,
 * which are instantiated and kept in CurrentVehicle and CurrentLevel for the later operations. The
 * order matters: the vehicle must exist before the camera, the animations and the level are tied
 * to it, and the level is activated near the end. Skipping a level or changing the vehicle edits
 * the static state and reloads, so that the next Awake builds from the new values.
 */
#include "game/gameplay/GameManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/Levels.h"
#include "game/menus/BGMusicController.h"
#include "game/menus/SkinController.h"
#include "game/presentation/Fade.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/services/analytics/Data_Tarn.h"
#include "game/services/analytics/FirebaseCaller.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"
#include "game/state/TrialPrefs.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;

// Missing scene pieces are skipped or logged instead of ending the method, so a scene without a
// HUD, camera or vehicle still reaches the level start and its analytics.
void GameManager::Awake() {
    const ModeInfo& mode = CurrentModeInfo();
    // 1. registry and HUD
    ReferenceManagerInstance = ReferenceManager::Instance();
    // The HUD reference is copied out of the registry here; the skip, time-out and vehicle-change
    // operations use this copy and do nothing on screen when it is empty.
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) UIController = refs->UIController;
    if (game::UIController* hud = UIController.Get())
        engine::SetActiveIfAlive(hud->OpenCabinetToggleBtn, false);
    engine::SetActiveIfAlive(DeliveryEnvMeshes, false);
    // The callback is static and captures nothing, so it does not depend on this manager's
    // lifetime; it only mirrors the camera's view into the static state.
    packages::VehicleCamera::onModeChanged = [](bool driverView) { SV::DriverCam = driverView; };

    // 2-3. the chosen vehicle
    totalVehicles = static_cast<int>(VehiclePrefabs.size()) - 1;
    // Stays null when the list is empty or the chosen reference is unset; the check before
    // Instantiate then logs an error and CurrentVehicle is not assigned.
    GameObject* vehicleTemplate = nullptr;
    // Delivery modes have a vehicle of their own, so VehicleID is not consulted for them. In the
    // other modes it must be 0 to size - 1; with 5 prefabs, 4 is accepted and 5 falls through to
    // the first vehicle.
    if (mode.vehicles == VehicleType::DeliveryVehicle) {
        vehicleTemplate = DeliveryVehiclePrefab.Get();
    } else if (SV::VehicleID >= 0 && SV::VehicleID < static_cast<int>(VehiclePrefabs.size())) {
        vehicleTemplate = VehiclePrefabs[static_cast<size_t>(SV::VehicleID)].Get();
    } else if (!VehiclePrefabs.empty()) {
        // An index outside the list would read past it; drive the first vehicle instead.
        engine::Log::Error("VehicleID " + std::to_string(SV::VehicleID) +
                           " is outside the vehicle list; using vehicle 0");
        vehicleTemplate = VehiclePrefabs[0].Get();
    }
    if (vehicleTemplate)
        CurrentVehicle = engine::Instantiate(*vehicleTemplate, VehicleParent.Get());
    else
        engine::Log::Error("the gameplay scene has no vehicle template to create");

    // 4. camera target and body
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    // This has to come after the vehicle is created, because the target handed over is the
    // instance and not the template.
    if (refs && refs->MainCamera)
        if (auto* cam = refs->MainCamera->GetComponent<packages::VehicleCamera>())
            cam->SetTarget(CurrentVehicle.Get());
    // The body is looked up once and kept, since StopVehicle and ResumeVehicle both work through
    // this reference; a vehicle without a body leaves them only the input and sound to switch.
    CurrentVehicle_RB = engine::FindInChildren<engine::Rigidbody>(CurrentVehicle);

    // 5. fail and completion animations follow the vehicle
    if (GameObject* v = CurrentVehicle.Get()) {
        // As children of the vehicle these objects move with it, so the end animations play
        // wherever the level finishes.
        if (LevelFailAnim) LevelFailAnim->transform().SetParent(v);
        if (LevelCompAnim) LevelCompAnim->transform().SetParent(v);
    }

    // 6-7
    if (Fade* fade = Fade::Instance()) fade->TriggerFadeInOut();
    // LevelID counts from 0 while the number used for analytics counts from 1: LevelID 4 becomes
    // level 5.
    currentLevelid = SV::LevelID + 1;

    // 8. environments and the level of the mode
    engine::SetActiveIfAlive(CareerCity, mode.city);
    engine::SetActiveIfAlive(PetrolPumps, mode.petrolPumps);
    engine::SetActiveIfAlive(ParkingEnv, mode.parkingLot);
    // Unlike the environments, this flag only switches off; in other modes the stop control keeps
    // the state saved in the scene.
    if (mode.stopsOff) engine::SetActiveIfAlive(StopControl, false);
    // A far clip plane of 0 or less in the mode table means the camera keeps its own value.
    if (mode.farClipPlane > 0 && refs && refs->MainCam)
        refs->MainCam->farClipPlane = mode.farClipPlane;
    // The new level is only stored here. It normally stays inactive until the last step, so its
    // scripts find the vehicle, camera and environments already set.
    CurrentLevel = CreateLevel(mode);
    // The delivery vehicle brings its own SkinController, which exists only after instantiation.
    // Putting it in the registry is what lets ToggleDeliveryCabinetDoor reach the door of this
    // instance.
    if (mode.vehicles == VehicleType::DeliveryVehicle && refs)
        refs->SkinController = engine::FindInChildren<SkinController>(CurrentVehicle);

    // 9. level-start analytics
    using sdk::ProgressionAnalyticsSdk;
    const std::string progression = "Mode " + std::to_string(SV::ModeID);
    // Modes with a level list report the level number. The others have no meaningful LevelID, so
    // the progression name is the mode alone and the start event carries level 0.
    if (mode.HasLevelList()) {
        ProgressionAnalyticsSdk::NewProgressionEvent(
            ProgressionAnalyticsSdk::Status::Start,
            progression + " Level " + std::to_string(currentLevelid));
        Data_Tarn::SendStartEvent(SV::ModeID, currentLevelid);
    } else {
        ProgressionAnalyticsSdk::NewProgressionEvent(ProgressionAnalyticsSdk::Status::Start,
                                                     progression);
        Data_Tarn::SendStartEvent(SV::ModeID, 0);
    }

    // 10. the level starts now that the vehicle exists
    engine::SetActiveIfAlive(CurrentLevel, true);
    engine::SetActiveIfAlive(SnowPrefab, true);
    if (BGMusicController* music = BGMusicController::Instance()) music->ChangeMusicClip_GamePlay();
    AdMob_Tarn::ShowBanner();
}

// Gives the scene object that holds a mode's level list and also serves as parent of the created
// level. A value without a case yields null, which CreateLevel reports as a missing level list if
// the mode needs one.
GameObject* GameManager::LevelsParentOf(LevelParent parent) const {
    switch (parent) {
        case LevelParent::Career:
            return LevelsParent_Career.Get();
        case LevelParent::Parking:
            return LevelsParent_Parking.Get();
        case LevelParent::Delivery:
            return LevelsParent_Delivery.Get();
    }
    return nullptr;
}

// Picks one template, either a fixed one for free and open-world modes or an entry of the scene's
// list, and instantiates it under the mode's parent. Returns null after logging when there is no
// list, the index is out of range or the template is unset; Awake then carries on without a level.
GameObject* GameManager::CreateLevel(const ModeInfo& mode) {
    GameObject* levelsParent = LevelsParentOf(mode.levelParent);
    GameObject* tpl = nullptr;
    if (mode.levels == LevelSource::FreeModeTemplate) {
        tpl = FreeModeLevelPrefab.Get();
    } else if (mode.levels == LevelSource::OpenWorldTemplate) {
        tpl = OpenWorldLevelPrefab.Get();
    } else {
        Levels* levels = levelsParent ? levelsParent->GetComponent<Levels>() : nullptr;
        if (!levels) {
            engine::Log::Error(std::string("mode ") + mode.name + " has no level list");
            return nullptr;
        }
        const int count = static_cast<int>(levels->LevelsPrefabs.size());
        // Set only in modes with a level list; the two template modes leave it at its initial 0.
        total_Levels = count;
        // Unlocking, skipping and the next button count the mode's levels
        // from the mode table; a list of another length is a scene fault.
        if (count != mode.levelCount)
            engine::Log::Error(std::string("mode ") + mode.name +
                               ": the scene's level list holds " + std::to_string(count) +
                               " levels, the mode has " + std::to_string(mode.levelCount));
        // The bound is the list found in the scene, not the count in the mode table, because this
        // list is what gets indexed. With 10 prefabs, LevelID 9 is the last accepted, even if the
        // table says 12.
        if (SV::LevelID < 0 || SV::LevelID >= count) {
            engine::Log::Error("LevelID " + std::to_string(SV::LevelID) + " is outside the " +
                               std::to_string(count) + " levels of mode " + mode.name);
            return nullptr;
        }
        tpl = levels->LevelsPrefabs[static_cast<size_t>(SV::LevelID)].Get();
    }
    // Covers both an unset template reference and an empty entry inside an otherwise valid list.
    if (!tpl) {
        engine::Log::Error(std::string("mode ") + mode.name + " has no level template to create");
        return nullptr;
    }
    GameObject* level = engine::Instantiate(*tpl, levelsParent);
    // A level template is kept inactive so that its script starts only in step 10.
    if (level->activeSelf() && tpl->activeSelf())
        engine::Log::Warning("level template '" + tpl->name +
                             "' is saved active; it started early");
    return level;
}

// Clears the trial flag at every start of the gameplay scene, so a trial does not carry over into
// the next run.
void GameManager::Start() {
    ResetFreeDrivePrefs();
    engine::Prefs::SetInt("InitialPlayBound", 1);
    if (FirebaseCaller* f = FirebaseCaller::Instance()) f->SendEvent_Start();
}

// Input is disabled before it is reset, so that a throttle or steering value held at that moment
// is dropped and does not act again when ResumeVehicle enables the input.
void GameManager::StopVehicle() {
    if (engine::Rigidbody* rb = CurrentVehicle_RB.Get()) {
        rb->SetIsKinematic(true);
        rb->SetConstraints(static_cast<engine::RigidbodyConstraints>(122));
    }
    if (auto* input = engine::FindInChildren<packages::VehicleInput>(CurrentVehicle)) {
        input->SetEnabled(false);
        input->ResetAllVehicleInputs();
    }
    // The constraints are recorded even when no body was found, so RB_constraints tells whether
    // the vehicle was last stopped or resumed.
    RB_constraints = static_cast<engine::RigidbodyConstraints>(122);
}

// Undoes StopVehicle by clearing both the kinematic flag and the constraints; either one left in
// place would still hold the vehicle.
void GameManager::ResumeVehicle() {
    if (engine::Rigidbody* rb = CurrentVehicle_RB.Get()) {
        rb->SetIsKinematic(false);
        rb->SetConstraints(engine::RigidbodyConstraints::None);
    }
    if (auto* input = engine::FindInChildren<packages::VehicleInput>(CurrentVehicle))
        input->SetEnabled(true);
    if (auto* sound = engine::FindInChildren<packages::VehicleSound>(CurrentVehicle))
        sound->SetEnabled(true);
    RB_constraints = engine::RigidbodyConstraints::None;
}

// Moves the vehicle to the marker's position and rotation together. Only the transform is written;
// the body's constraints and the input stay as they were.
void GameManager::SetVehiclePosition(GameObject* vehiclePos) {
    GameObject* v = CurrentVehicle.Get();
    if (!v || !vehiclePos) return;
    v->transform().SetPositionAndRotation(vehiclePos->transform().position(),
                                          vehiclePos->transform().rotation());
}

void GameManager::SetAllFuelTrigger(bool state) {
    for (auto& t : AllFuelFillTriggers) engine::SetActiveIfAlive(t, state);
}

// Indexes count from 0, so with 3 triggers the valid ones are 0 to 2; anything else is logged and
// changes nothing.
void GameManager::SetFuelTriggerAtIndex(int index, bool state) {
    if (index < 0 || index >= static_cast<int>(AllFuelFillTriggers.size())) {
        engine::Log::Error("SetFuelTriggerAtIndex: no fuel trigger " + std::to_string(index));
        return;
    }
    engine::SetActiveIfAlive(AllFuelFillTriggers[static_cast<size_t>(index)], state);
}

// All four follow settings are replaced together. A null camera or one without SmoothFollow is
// ignored silently.
void GameManager::SetCamAttributesTo(GameObject* cam, float distance, float height,
                                     float heightDamping, float rotationDamping) {
    if (!cam) return;
    auto* follow = cam->GetComponent<packages::SmoothFollow>();
    if (!follow) return;
    follow->distance = distance;
    follow->height = height;
    follow->heightDamping = heightDamping;
    follow->rotationDamping = rotationDamping;
}

void GameManager::ResetVehicleFunc() {
    // The routine handle doubles as the lock: while a reset is still waiting, another press
    // returns here instead of moving the vehicle again.
    if (ResetVehicleRoutine.IsRunning()) return;
    ResetVehicleRoutine = StartRoutine(ResetVehicle(3));
}

// Moves the vehicle first and waits afterwards, so the delay is a pause before the next reset and
// not before this one.
engine::Routine GameManager::ResetVehicle(float delay) {
    if (GameObject* v = CurrentVehicle.Get()) {
        engine::Transform& t = v->transform();
        // The target point is 1.5 up and 4 back in the vehicle's own axes. It and the yaw are read
        // before anything is written, since changing the transform first would alter both results.
        engine::Vector3 up = t.TransformPoint({0, 1.5f, -4});
        float yaw = t.eulerAngles().y;
        t.SetPosition(up);
        // Keeps the heading and drops pitch and roll: a bus lying at angles (10, 90, 80) ends at
        // (0, 90, 0).
        t.SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    }
    co_await engine::Wait(delay);
    // Empties the handle so that ResetVehicleFunc accepts the next press.
    ResetVehicleRoutine = {};
}

// The saved value is a count of unlocked levels, so count - 1 is the index of the newest one. With
// 3 stored, finishing LevelID 2 stores 4, while replaying LevelID 0 changes nothing. Trial-awarded
// play and modes without an unlock key make no progress.
void GameManager::UnlockLevel() {
    if (engine::Prefs::GetInt(SV::LevelTrialAwardedPrefs) == 1) return;
    const ModeInfo& mode = CurrentModeInfo();
    if (!mode.unlockKey) return;
    const std::string& key = *mode.unlockKey;
    int c = engine::Prefs::GetInt(key);
    currentUnlockedLevel = c - 1;
    // At the last level there is nothing further to unlock, so the count stops growing.
    if (c - 1 >= mode.LastLevel()) return;
    if (SV::LevelID == c - 1) engine::Prefs::SetInt(key, c + 1);
}

// UnlockLevel must run before LevelID moves on, because it compares LevelID with the newest
// unlocked level. With 3 stored and LevelID 2 it stores 4, then LevelID becomes 3, which is now
// unlocked. The skip event also needs the old number.
void GameManager::OnSkipLevel() {
    Data_Tarn::SendLevelSkipEvent(SV::ModeID, SV::LevelID + 1);
    UnlockLevel();
    // The last level is replayed rather than skipped past.
    if (SV::LevelID <= CurrentModeInfo().SkipLimit()) SV::LevelID += 1;
    if (game::UIController* hud = UIController.Get())
        hud->LoadThroughLoadingScreen(hud->GamePlay_SceneName);
}

void GameManager::OnTimeOut_Fail() {
    if (Fade* fade = Fade::Instance()) fade->TriggerFadeInOut();
    StopVehicle();
    if (game::UIController* hud = UIController.Get()) hud->ShowFailPanel_OutOfTime();
}

void GameManager::ChangeVehicle() {
    // With totalVehicles at 4, vehicle 3 goes to 4 and vehicle 4 wraps to 0. The new choice takes
    // effect when the restarted scene runs Awake.
    SV::VehicleID = SV::VehicleID < totalVehicles ? SV::VehicleID + 1 : 0;
    if (game::UIController* hud = UIController.Get()) hud->RestartScene();
}

void GameManager::ToggleDeliveryCabinetDoor() {
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        if (SkinController* skin = refs->SkinController.Get()) skin->ToggleDeliveryCabinetDoor();
}

void GameManager::ResetFreeDrivePrefs() {
    TrialPrefs::ClearTrialFlag();
}

}  // namespace game

using game::GameManager;

// Made right after the registry, before the level scripts it creates.
KERBSIDE_COMPONENT(GameManager, "GameManager") {
    // Fields filled in while the scene runs, such as CurrentVehicle and UIController, are not
    // registered. SetFuelTriggerAtIndex and SetCamAttributesTo are not registered as operations
    // either, so they are reached from C++ only.
    type.ExecutionOrder(-900)
        .Field("CareerCity", &GameManager::CareerCity)
        .Field("PetrolPumps", &GameManager::PetrolPumps)
        .Field("ParkingEnv", &GameManager::ParkingEnv)
        .Field("DeliveryEnvMeshes", &GameManager::DeliveryEnvMeshes)
        .Field("RainPrefab", &GameManager::RainPrefab)
        .Field("SnowPrefab", &GameManager::SnowPrefab)
        .Field("Rain_SkyBox", &GameManager::Rain_SkyBox)
        .Field("Snow_SkyBox", &GameManager::Snow_SkyBox)
        .Field("Clear_SkyBox", &GameManager::Clear_SkyBox)
        .Field("OrbitCamera", &GameManager::OrbitCamera)
        .Field("VehicleParent", &GameManager::VehicleParent)
        .Field("VehiclePrefabs", &GameManager::VehiclePrefabs)
        .Field("DeliveryVehiclePrefab", &GameManager::DeliveryVehiclePrefab)
        .Field("LevelsParent_Career", &GameManager::LevelsParent_Career)
        .Field("LevelsParent_Parking", &GameManager::LevelsParent_Parking)
        .Field("LevelsParent_Delivery", &GameManager::LevelsParent_Delivery)
        .Field("FreeModeLevelPrefab", &GameManager::FreeModeLevelPrefab)
        .Field("OpenWorldLevelPrefab", &GameManager::OpenWorldLevelPrefab)
        .Field("StopControl", &GameManager::StopControl)
        .Field("StopPickMesh", &GameManager::StopPickMesh)
        .Field("StopDropMesh", &GameManager::StopDropMesh)
        .Field("TerminalBusMeshes", &GameManager::TerminalBusMeshes)
        .Field("TerminalPassengers", &GameManager::TerminalPassengers)
        .Field("LevelFailAnim", &GameManager::LevelFailAnim)
        .Field("FailCam", &GameManager::FailCam)
        .Field("LevelCompAnim", &GameManager::LevelCompAnim)
        .Field("CompCam", &GameManager::CompCam)
        .Field("HappyPassengers", &GameManager::HappyPassengers)
        .Field("CoinPick_Particle", &GameManager::CoinPick_Particle)
        .Field("Coin_CelebrationParticles", &GameManager::Coin_CelebrationParticles)
        .Field("Parking_FinishParticles", &GameManager::Parking_FinishParticles)
        .Field("Park_CompAnim_LifeTime", &GameManager::Park_CompAnim_LifeTime)
        .Field("Park_CompCam_distance", &GameManager::Park_CompCam_distance)
        .Field("Park_CompCam_height", &GameManager::Park_CompCam_height)
        .Field("Park_CompCam_heightDamp", &GameManager::Park_CompCam_heightDamp)
        .Field("Park_CompCam_rotationDamp", &GameManager::Park_CompCam_rotationDamp)
        .Field("MechGarage", &GameManager::MechGarage)
        .Field("MechGarage_Interior", &GameManager::MechGarage_Interior)
        .Field("MechGarage_Door", &GameManager::MechGarage_Door)
        .Field("TowedVehicleMeshParent", &GameManager::TowedVehicleMeshParent)
        .Field("TowedVehicle", &GameManager::TowedVehicle)
        .Field("FuelStationsIndicators", &GameManager::FuelStationsIndicators)
        .Field("AllFuelFillTriggers", &GameManager::AllFuelFillTriggers)
        .Op("StopVehicle", &GameManager::StopVehicle)
        .Op("ResumeVehicle", &GameManager::ResumeVehicle)
        .Op("SetVehiclePosition", &GameManager::SetVehiclePosition)
        .Op("SetAllFuelTrigger", &GameManager::SetAllFuelTrigger)
        .Op("ResetVehicleFunc", &GameManager::ResetVehicleFunc)
        .Op("UnlockLevel", &GameManager::UnlockLevel)
        .Op("OnSkipLevel", &GameManager::OnSkipLevel)
        .Op("OnTimeOut_Fail", &GameManager::OnTimeOut_Fail)
        .Op("ChangeVehicle", &GameManager::ChangeVehicle)
        .Op("ToggleDeliveryCabinetDoor", &GameManager::ToggleDeliveryCabinetDoor)
        .Op("ResetFreeDrivePrefs", &GameManager::ResetFreeDrivePrefs);
}
