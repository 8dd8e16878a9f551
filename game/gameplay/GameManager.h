#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "game/state/Modes.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;

// The gameplay scene's orchestrator: builds the scene for the player's choice
// (vehicle, level of the mode, environments) and offers the vehicle and level
// operations the level scripts, stops, fuel system and HUD use.
class GameManager : public engine::Component {
public:
    // ---- references set in the scene
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<engine::GameObject> CareerCity, PetrolPumps, ParkingEnv, DeliveryEnvMeshes;
    engine::Ref<engine::GameObject> RainPrefab, SnowPrefab;
    engine::Ref<engine::GameObject> Rain_SkyBox, Snow_SkyBox, Clear_SkyBox;
    engine::Ref<engine::GameObject> OrbitCamera;
    engine::Ref<engine::GameObject> VehicleParent;
    std::vector<engine::Ref<engine::GameObject>> VehiclePrefabs;
    engine::Ref<engine::GameObject> DeliveryVehiclePrefab;
    engine::Ref<engine::GameObject> LevelsParent_Career, LevelsParent_Parking,
        LevelsParent_Delivery;
    engine::Ref<engine::GameObject> FreeModeLevelPrefab, OpenWorldLevelPrefab;
    engine::Ref<engine::GameObject> StopControl, StopPickMesh, StopDropMesh, TerminalBusMeshes,
        TerminalPassengers;
    engine::Ref<engine::GameObject> LevelFailAnim, FailCam, LevelCompAnim, CompCam;
    engine::Ref<engine::GameObject> HappyPassengers, CoinPick_Particle, Coin_CelebrationParticles,
        Parking_FinishParticles;
    float Park_CompAnim_LifeTime = 5, Park_CompCam_distance = 12, Park_CompCam_height = 6,
          Park_CompCam_heightDamp = 2, Park_CompCam_rotationDamp = 3;
    engine::Ref<engine::GameObject> MechGarage, MechGarage_Interior, MechGarage_Door,
        TowedVehicleMeshParent, TowedVehicle;
    engine::Ref<engine::GameObject> FuelStationsIndicators;
    std::vector<engine::Ref<engine::GameObject>> AllFuelFillTriggers;

    // ---- set while the scene runs
    engine::Ref<engine::GameObject> CurrentVehicle;
    engine::Ref<engine::GameObject> CurrentLevel;
    int totalVehicles = 0;
    engine::Ref<engine::Rigidbody> CurrentVehicle_RB;
    engine::RigidbodyConstraints RB_constraints = engine::RigidbodyConstraints::None;
    int currentLevelid = 0;
    int total_Levels = 0;  // length of the mode's level list in the scene
    int currentUnlockedLevel = 0;
    engine::RoutineHandle ResetVehicleRoutine;

    // Takes the vehicle from the player: body kinematic and held in x/z, inputs off and cleared.
    void StopVehicle();
    // Gives it back: body free, inputs and engine sound on.
    void ResumeVehicle();
    void SetVehiclePosition(engine::GameObject* vehiclePos);
    void SetAllFuelTrigger(bool state);
    void SetFuelTriggerAtIndex(int index, bool state);
    void SetCamAttributesTo(engine::GameObject* cam, float distance, float height,
                            float heightDamping, float rotationDamping);
    // Puts the vehicle back on its wheels; further presses wait for the routine's 3 s.
    void ResetVehicleFunc();
    engine::Routine ResetVehicle(float delay);
    // Advances level progress when the highest unlocked level was completed.
    void UnlockLevel();
    void OnSkipLevel();
    void OnTimeOut_Fail();
    // Next passenger vehicle (wrapping to the first) and restart.
    void ChangeVehicle();
    void ToggleDeliveryCabinetDoor();
    // The orchestrator's trial reset: the current vehicle's trial flag goes to 0.
    void ResetFreeDrivePrefs();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::GameObject* LevelsParentOf(LevelParent parent) const;
    engine::GameObject* CreateLevel(const ModeInfo& mode);
};

}  // namespace game
