/*
 * Turns the vehicle's contacts into counters in StaticVariables, saved totals, sounds and HUD
 * updates. Start gathers the references the handlers use, and a handler skips the steps whose
 * reference is empty. A hurdle collision either reopens the `once` gate after a second or, at the
 * hit limit, goes through LevelLost to a delayed FailTrigger. Check points and coins arrive
 * through trigger volumes and ignore that gate. In the two race levels a check point also opens
 * the next part of the course.
 */
#include "game/vehicle/VehicleTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/CallByName.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/levels/RaceCourse.h"
#include "game/menus/AudioController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/presentation/cameras/CameraShake.h"
#include "game/state/Modes.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/CoinControl.h"
#include "game/vehicle/HurdleHitBlink.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "packages/vehicle/VehicleSound.h"

namespace game {

using engine::GameObject;
using engine::Prefs;
using SV = StaticVariables;

namespace {
// Switching the panel off first makes it activate anew even when it is still showing from the
// previous hit.
void Replay(const engine::Ref<GameObject>& panel) {
    engine::SetActiveIfAlive(panel, false);
    engine::SetActiveIfAlive(panel, true);
}
// Gives null for an empty camera reference and for a camera without the component, so callers test
// the result before setting a target.
packages::SmoothFollow* FollowOf(const engine::Ref<GameObject>& cam) {
    return cam ? cam->GetComponent<packages::SmoothFollow>() : nullptr;
}
AnimCamContoller* RigOf(const engine::Ref<GameObject>& anim) {
    return engine::FindInChildren<AnimCamContoller>(anim);
}
}  // namespace

void VehicleTrigger::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
        AudioController = refs->AudioController;
    }
    if (game::GameManager* gm = GameManager.Get()) {
        CoinPick_Particle = gm->CoinPick_Particle;
        LevelFailAnim = gm->LevelFailAnim;
    }
    once = false;
    if (auto* parts = GetComponent<VehicleComponents>()) {
        CurrentPoliceAlertObject = parts->PoliceAlertObject;
        CurrentPoliceManCamTarget = parts->PoliceManCamTarget;
    }
    // Creates the lifetime total at 0 when none is stored; an existing total is kept and carries
    // on across levels.
    if (!Prefs::HasKey(SV::TotalObstaclesHit)) Prefs::SetInt(SV::TotalObstaclesHit, 0);
}

// ---- hurdles -----------------------------------------------------------------------

void VehicleTrigger::OnCollisionEnter(const engine::Collision& collision) {
    if (once || !collision.gameObject || !collision.gameObject->CompareTag("Hurdle")) return;
    HurdleHit(*collision.gameObject);
}

void VehicleTrigger::HurdleHit(GameObject& hurdle) {
    // Closes the gate before anything else, so several hurdles struck within the same second cost
    // one hit.
    once = true;
    int lifetime = Prefs::GetInt(SV::TotalObstaclesHit) + 1;
    Prefs::SetInt(SV::TotalObstaclesHit, lifetime);
    // The total grows by one per hit, so testing for equality is enough: a stored 49 becomes 50
    // here and sets the flag, and the next hit, 51, leaves it alone.
    if (lifetime == 50) Prefs::SetInt(SV::Key(SV::AchievementPrefs, 6), 1);
    if (lifetime == 75) Prefs::SetInt(SV::Key(SV::AchievementPrefs, 9), 1);
    // A hurdle without a blink (a plain prop tagged "Hurdle") just counts.
    if (auto* blink = hurdle.GetComponentInParent<HurdleHitBlink>()) blink->TriggerHitBlink();
    if (game::AudioController* audio = AudioController.Get())
        audio->PlayThisOneShot(audio->ObstacleHitSFX);

    SV::CurrentHits += 1;
    if (game::UIController* hud = UIController.Get()) {
        hud->UpdateHitCounter();
        Replay(hud->HitIndicatorPanel);
    }
    hurdle.tag = "Untagged";  // each hurdle counts once

    // The counter was raised above, so with 3 hits allowed it is the third hit that loses the
    // level, not the one after it.
    if (SV::CurrentHits == SV::TotalHitsAllowed)
        LevelLost(hurdle);  // `once` stays set: the level is over
    else
        Invoke("ReEnableTrigger", 1.0f);
}

void VehicleTrigger::LevelLost(GameObject& hurdle) {
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    // The timer stops before the game manager is looked up, so it stands still even if the rest of
    // the sequence can't run.
    if (game::Timer* timer = refs ? refs->Timer.Get() : nullptr) timer->ActivateTimer = false;
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    gm->StopVehicle();
    switch (static_cast<Modes>(SV::ModeID)) {
        case Modes::Career:
        case Modes::Delivery:
            // Here the fail camera watches the hurdle that was hit, for the two seconds until
            // FailTrigger.
            if (auto* follow = FollowOf(gm->FailCam)) follow->target = &hurdle;
            if (AnimCamContoller* rig = RigOf(LevelFailAnim)) rig->AnimLifeTime = 5;
            Invoke("FailTrigger", 2.0f);
            break;
        case Modes::Parking: {
            // Only a hurdle that carries a CameraShake gets this part: its animator is halted, its
            // rays are shown and the vehicle's sound is turned off. The steps after it run for any
            // hurdle.
            if (auto* shake = hurdle.GetComponent<CameraShake>()) {
                if (engine::Animator* anim = shake->ObjAnimator.Get()) anim->SetEnabled(false);
                engine::SetActiveIfAlive(shake->FullRays, true);
                if (auto* sound =
                        engine::FindInChildren<packages::VehicleSound>(gm->CurrentVehicle))
                    sound->SetEnabled(false);
            }
            if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
            gm->SetCamAttributesTo(gm->FailCam.Get(), 7, 6, 5, 5);
            auto* parts = GetComponent<VehicleComponents>();
            // The camera follows a target that turns by its own rotator. Detaching it from its
            // parent afterwards means that movement of the vehicle no longer carries it along.
            if (GameObject* target = parts ? parts->FailCamTarget.Get() : nullptr) {
                if (auto* follow = FollowOf(gm->FailCam)) follow->target = target;
                if (auto* rotator = target->GetComponent<packages::AutoMoveAndRotate>())
                    rotator->SetEnabled(true);
                target->transform().SetParent(nullptr);
            }
            if (AnimCamContoller* rig = RigOf(LevelFailAnim)) rig->AnimLifeTime = 4;
            // The cut-scene follows almost at once, against two seconds in the career and delivery
            // modes.
            Invoke("FailTrigger", 0.1f);
            break;
        }
        case Modes::Free:
        case Modes::OpenWorld:
            break;  // these modes allow no hits, so a counted hit never reaches the limit
    }
}

void VehicleTrigger::FailTrigger() {
    game::GameManager* gm = GameManager.Get();
    // In police levels the camera leaves the target chosen in LevelLost for the policeman's. It is
    // also placed there directly, so it does not have to travel from the hurdle, and its
    // attributes replace the earlier ones.
    if (IsPoliceManTriggerd && gm) {
        if (GameObject* target = CurrentPoliceManCamTarget.Get()) {
            if (auto* follow = FollowOf(gm->FailCam)) follow->target = target;
            if (GameObject* cam = gm->FailCam.Get())
                cam->transform().SetPosition(target->transform().position());
        }
        gm->SetCamAttributesTo(gm->FailCam.Get(), 4.5f, 2, 5, 5);
        engine::SetActiveIfAlive(CurrentPoliceAlertObject, true);
    }
    // Parking has already hidden the controls in LevelLost; for career and delivery this is where
    // they go.
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    engine::SetActiveIfAlive(LevelFailAnim, true);
}

// ---- check points and coins ------------------------------------------------------------

void VehicleTrigger::OnTriggerEnter(engine::Collider& other) {
    // `once` is not consulted, so check points and coins still count during the second after a
    // hurdle hit.
    GameObject* o = other.gameObject();
    if (o->CompareTag("CheckPoint"))
        CheckPointTaken(*o);
    else if (o->CompareTag("Coin"))
        CoinTaken(*o);
}

void VehicleTrigger::CheckPointTaken(GameObject& checkPoint) {
    // The whole marker goes, not only its volume.
    GameObject* marker = checkPoint.transform().parent();
    (marker ? marker : &checkPoint)->SetActive(false);
    // Raised before the race checks below, which use the new count as the index of the next check
    // point.
    SV::currentCheckPoints += 1;
    if (game::AudioController* audio = AudioController.Get())
        audio->PlayThisOneShot(audio->CheckPointPick_SFX);
    if (game::UIController* hud = UIController.Get()) {
        hud->UpdateCheckPointCounter();
        engine::SetActiveIfAlive(hud->CheckPointPickIndicatorPanel, true);
    }
    // LevelID counts from 0, so 19 is level 20 and 27 is level 28.
    if (SV::LevelID == 19) CheckForRaceA();
    if (SV::LevelID == 27) CheckForRaceB();
}

void VehicleTrigger::CheckForRaceA() {
    CheckForRace(LevelCareer20.Get());
}

void VehicleTrigger::CheckForRaceB() {
    CheckForRace(LevelCareer28.Get());
}

void VehicleTrigger::CheckForRace(engine::Component* race) {
    // Another mode's level 20 or 28 has no race registered: nothing to reveal.
    auto* course = dynamic_cast<RaceCourse*>(race);
    if (!course) return;
    // The opponent's engine becomes audible at the second check point.
    if (SV::currentCheckPoints == 2)
        if (GameObject* opponent = course->RaceOpponent())
            if (auto* engineSound = opponent->GetComponent<engine::AudioSource>())
                engineSound->SetMute(false);
    // The last check point opens the finish instead of another marker. With 5 in total, a count of
    // 2 shows child 2, the third marker, and a count of 5 shows the finish.
    if (SV::currentCheckPoints == SV::totalCheckPoints) {
        if (GameObject* finish = course->RaceFinish()) finish->SetActive(true);
    } else if (GameObject* points = course->RaceCheckPoints()) {
        // Keeps the index inside the children when the level's total is larger than the number of
        // markers.
        if (SV::currentCheckPoints < points->transform().childCount())
            points->transform().GetChild(SV::currentCheckPoints)->SetActive(true);
    }
}

void VehicleTrigger::CoinTaken(GameObject& coin) {
    if (GameObject* sparkle = CoinPick_Particle.Get()) {
        sparkle->transform().SetPosition(coin.transform().position());
        if (auto* particles = sparkle->GetComponent<engine::ParticleSystem>()) {
            // One particle object serves all coins, so it is stopped and started again to burst
            // afresh when two are taken in quick succession.
            particles->Stop();
            particles->Play();
        }
    }
    coin.SetActive(false);
    bool career = SV::ModeID == static_cast<int>(Modes::Career);
    if (career)
        if (auto* control = coin.GetComponent<CoinControl>()) control->Trigger_ReAppear();
    SV::CurrentCoins += 1;
    if (game::AudioController* audio = AudioController.Get())
        audio->PlayThisOneShot(audio->CoinPick_SFX);
    if (game::UIController* hud = UIController.Get()) {
        hud->UpdateCoinsCounter();
        engine::SetActiveIfAlive(hud->CoinPickIndPanel, true);
    }
    // Paid at once, whatever becomes of the level.
    PlayersPrefs::CreditCash(SV::CashPerCoin);
    // Equality makes this fire on the coin that reaches the total: with 30 coins the 30th calls
    // it, and a count of 31 would not.
    if (career && SV::CurrentCoins == SV::TotalCoins) {
        // The bonus level is won by its last coin; another level has no bonus script to call.
        game::GameManager* gm = GameManager.Get();
        engine::CallByName(gm ? gm->CurrentLevel.Get() : nullptr, "LevelBonus", "OnLevelComplete");
    }
}

}  // namespace game

using game::VehicleTrigger;

KERBSIDE_COMPONENT(VehicleTrigger, "VehicleTrigger") {
    // Invoke above reaches ReEnableTrigger and FailTrigger by these names, so the strings have to
    // stay in step.
    type.Field("IsPoliceManTriggerd", &VehicleTrigger::IsPoliceManTriggerd)
        .Op("ReEnableTrigger", &VehicleTrigger::ReEnableTrigger)
        .Op("FailTrigger", &VehicleTrigger::FailTrigger)
        .Op("CheckForRaceA", &VehicleTrigger::CheckForRaceA)
        .Op("CheckForRaceB", &VehicleTrigger::CheckForRaceB);
}
