#pragma once
#include "engine/animation/AnimatorController.h"
#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"
#include "game/vehicle/BrakeFailLevel.h"

namespace engine {
class GameObject;
}

namespace game {

class AnimCamContoller;
class EngineStarter;
class VehicleBrakeFailInput;

// Level 19: the brakes have failed. The bus sets off by itself with its
// passengers aboard and no pick-up; the world freezes behind the objective,
// then the forced throttle fades out and the bus slows on its own while the
// player steers round everything in its way. Coming to rest untouched is the
// win (celebration); the last allowed hit is the fail (hurdle hit).
class LevelCareer19 : public CareerLevelScript, public BrakeFailLevel {
public:
    engine::Ref<game::EngineStarter> EngineStarter;
    engine::Ref<engine::Component> SpeedMeterController;
    engine::Ref<game::AnimCamContoller> LevelFailAnimCamContoller;
    // The intro's camera: it follows the runaway bus.
    engine::Ref<engine::GameObject> StartAnimCam;
    // The first two seated passengers panic.
    engine::AnimatorController PanicAnim, PanicAnim2;
    engine::Ref<engine::GameObject> FailCamTarget;  // run-time
    // Read by the vehicle's brake-failure input: the runaway's top speed
    // (km/h) and the weak drive and brake force left once the throttle is cut.
    float MaxSpeed = 45;
    float initialMaxDriveForce = 30000;
    float finalMaxDriveForce = 15000;
    // The throttle fade: `initialWait` s after the objective, from
    // `initialValue` to `finalValue` over `timeToLerp` s, then cut.
    float initialWait = 4;
    float timeToLerp = 6;
    float initialValue = 1;
    float finalValue = 0;
    float t = 0, currenValue = 1;
    bool AllowInputLerp = false, once = false;

    LevelCareer19();

    void SetTimeScaleZero();
    void FadetimeIn();
    void UpdateTimeScale(float f);
    void TriggerSpeedDown();
    void TriggerLerp();
    void OnLevelComplete() override;
    void CompleteTrigger() override;
    void OnLevelFail() override;

    float BrakeFailMaxSpeed() const override { return MaxSpeed; }
    float BrakeFailFinalForce() const override { return finalMaxDriveForce; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnIntroEnded() override;
    void Update() override;

private:
    VehicleBrakeFailInput* BrakeInput() const;
    // The player is leaving the level (the loading screen is up).
    bool Leaving() const;
    void MuteLevel();
    bool completed_ = false;  // the bus came to rest (or the drop ended it) once
};

}  // namespace game
