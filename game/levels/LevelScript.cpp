/*
 * Runs a bus level from its creation to its complete or fail panel, as a chain of steps joined by
 * events. Awake or OnEnable enters CreationStep, which collects the references, wires the intro,
 * skip and fail listeners and sets running_; Start goes on only if that flag is set. The end of
 * the intro, the stop controller's pick-up and drop events and the fail cut-scene then call the
 * matching On... methods. The row chosen at construction decides which branches run, and
 * Settings() supplies the level's own data. Counts, rewards and the engine flag go through
 * StaticVariables, so they are shared beyond this object.
 */
#include "game/levels/LevelScript.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/CallByName.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "game/passengers/HappyPassengersIntantiater.h"
#include "game/passengers/LevelPassengerActivator.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/presentation/Fade.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/EngineStarter.h"
#include "game/vehicle/FuelController.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/vehicle/VehicleTrigger.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/movers/AutoMoveAndRotate.h"

namespace game {

using engine::GameObject;
using SV = StaticVariables;
using Reason = LevelRow::FailReason;

namespace {

// Has no default case, so a compiler that checks enum switches can point out a reason added later
// without a panel. None falls through to nothing shown.
void ShowFailPanel(game::UIController& hud, Reason reason) {
    switch (reason) {
        case Reason::None:
            break;
        case Reason::VehicleDamaged:
            hud.ShowFailPanel_VehicleDamaged();
            break;
        case Reason::RaceLost:
            hud.ShowFailPanel_RaceLost();
            break;
        case Reason::OutOfFuel:
            hud.ShowFailPanel_OutOfFuel();
            break;
        case Reason::OutOfTime:
            hud.ShowFailPanel_OutOfTime();
            break;
        case Reason::HurdleHit:
            hud.ShowFailPanel_HurdleHit();
            break;
        case Reason::PoliceAlert:
            hud.ShowFailPanel_PoliceAlert();
            break;
        case Reason::LeftConvoy:
            hud.ShowFailPanel_LeftConvoy();
            break;
        case Reason::CheckPointMissed:
            hud.ShowFailPanel_CheckPointMissed();
            break;
        case Reason::OverSpeed:
            hud.ShowFailPanel_OverSpeed();
            break;
    }
}

// The fade is optional: with no Fade instance the callers carry on with their waits and panels
// unchanged.
void FadeInOut() {
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}

}  // namespace

// ---- references -------------------------------------------------------------

void LevelScript::GetReferences() {
    // With no registry the method returns before filling the other fields. CreationStep then finds
    // GameManager null, logs the error and leaves the level not running.
    ReferenceManagerInstance = ReferenceManager::Instance();
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    if (!refs) return;
    UIController = refs->UIController;
    GameManager = refs->GameManager;
    FuelController = refs->FuelController;
    // The registry's reference has to be cast to the concrete type. An object of another type
    // gives null here, and the users of StopController skip their stop work on null.
    StopController = dynamic_cast<game::StopController*>(refs->StopController.Get());
    // Inside this class the plain name GameManager means the field, so the type needs its game::
    // prefix. The vehicle is taken at this moment; a later change in the manager reaches
    // CurrentVehicle only when GetReferences runs again.
    if (game::GameManager* gm = GameManager.Get()) CurrentVehicle = gm->CurrentVehicle;
    LevelPassengerActivator = GetComponent<game::LevelPassengerActivator>();
}

// Looks the rig up anew on each call, from the settings' intro object. It can't be const like the
// two below because Settings() isn't.
AnimCamContoller* LevelScript::IntroAnimation() {
    const LevelSettings* s = Settings();
    return s ? engine::FindInChildren<AnimCamContoller>(s->LevelStartAnim) : nullptr;
}

AnimCamContoller* LevelScript::FailAnimation() const {
    game::GameManager* gm = GameManager.Get();
    return gm ? engine::FindInChildren<AnimCamContoller>(gm->LevelFailAnim) : nullptr;
}

AnimCamContoller* LevelScript::CompletionAnimation() const {
    game::GameManager* gm = GameManager.Get();
    return gm ? engine::FindInChildren<AnimCamContoller>(gm->LevelCompAnim) : nullptr;
}

// ---- creation and start -------------------------------------------------------

void LevelScript::Awake() {
    // Awake and OnEnable test the same flag with opposite results, so a single activation that
    // calls both still runs the creation step once.
    if (row_.createOnFirstActivationOnly) CreationStep();
}

void LevelScript::OnEnable() {
    if (!row_.createOnFirstActivationOnly) CreationStep();
}

// Either early return leaves running_ false. Start, the intro end, completion and failure all test
// that flag, so a level that couldn't be set up stays inert instead of working on null references.
void LevelScript::CreationStep() {
    GetReferences();
    game::GameManager* gm = GameManager.Get();
    if (!gm) {
        engine::Log::Error(TypeName() + " on '" + gameObject()->name +
                           "': no gameplay orchestrator in this scene; the level does not run");
        return;
    }
    const LevelSettings* s = Settings();
    if (!s) return;
    // Set before the intro is switched on and before OnCreated, since the handlers they can lead
    // to ignore events while it is false.
    running_ = true;
    engine::Log::Info("level running: " + gameObject()->name);

    // The start pose is applied before the vehicle is switched on, so it doesn't become active at
    // its old place.
    gm->SetVehiclePosition(s->VehicleStartPos.Get());
    if (row_.seatedPassengers) gm->SetAllFuelTrigger(false);
    engine::SetActiveIfAlive(CurrentVehicle, true);
    if (row_.seatedPassengers) {
        // Its engine runs, but it stands still until the intro is over.
        gm->StopVehicle();
        if (GameObject* vehicle = CurrentVehicle.Get())
            if (auto* contacts = vehicle->GetComponentInChildren<VehicleTrigger>(true))
                contacts->SetEnabled(false);
    } else {
        HoldUntilTheEngineStarts();
    }
    if (game::UIController* hud = UIController.Get(); hud && hud->AnimSkipButton) {
        if (auto* skip = hud->AnimSkipButton->GetComponent<engine::Button>())
            skip->onClick.AddListener([this] { OnAnimSkipPressed(); }, this);
        // Without the button a seated-passenger intro can't be skipped by a click; ResumeVehicle
        // then waits for the intro to end.
        if (row_.seatedPassengers) hud->AnimSkipButton->SetActive(false);
    }
    // The intro's end is wired here, not in each template, so no level can miss it.
    if (AnimCamContoller* intro = IntroAnimation())
        intro->OnAnimComplete.AddListener([this] { OnStartAnimComplete(); }, this);
    // Must come after the listener above: switching the rig on starts the intro, and an end
    // reported before the listener is attached would be lost.
    engine::SetActiveIfAlive(s->LevelStartAnim, true);
    SV::LevelCashReward = static_cast<float>(s->CashReward);
    // The row picks one moment for traffic: here, or in OnStartAnimComplete for AtIntroEnd. Any
    // other value leaves traffic to other callers of StartTraffic.
    if (row_.traffic == LevelRow::Traffic::AtCreation) StartTraffic();
    // Only a row with a reason listens to the fail cut-scene, because OnLevelFail has no panel to
    // show for None.
    if (row_.failReason != Reason::None)
        if (AnimCamContoller* fail = FailAnimation())
            fail->OnAnimComplete.AddListener([this] { OnLevelFail(); }, this);
    // The shared total is written before the counter is refreshed, so the display doesn't show the
    // previous level's total.
    if (row_.checkPoints) {
        SV::totalCheckPoints = totalCheckPoints;
        if (game::UIController* hud = UIController.Get()) hud->UpdateCheckPointCounter();
    }
    if (row_.hitCounter != LevelRow::HitCounter::None) SetUpHitCounter();
    // Comes last so that an override can count on the references, the settings and running_.
    // RaceLevel's override uses GameManager without a null test on that ground.
    OnCreated();
}

// A limit below 1 is reported but doesn't stop the level, and the value is stored as it is. With a
// limit of 3, the third hit is the one that fails.
void LevelScript::SetUpHitCounter() {
    // With none allowed the count would run past the limit and never fail.
    if (totalHitsAllowed < 1)
        engine::Log::Error(TypeName() + " on '" + gameObject()->name +
                           "': totalHitsAllowed must be at least 1, not " +
                           std::to_string(totalHitsAllowed) + "; hits will not fail the level");
    SV::TotalHitsAllowed = totalHitsAllowed;
    if (row_.hitCounter == LevelRow::HitCounter::Shown)
        if (game::UIController* hud = UIController.Get()) hud->UpdateHitCounter();
}

// Leaves the vehicle free in two cases: the shared flag says the engine already runs, or the scene
// has no starter that could raise the event to release it.
void LevelScript::HoldUntilTheEngineStarts() {
    game::GameManager* gm = GameManager.Get();
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    game::EngineStarter* starter = refs ? refs->EngineStarter.Get() : nullptr;
    // Without an engine button nobody could hand the vehicle over.
    if (SV::isEngineStarted || !starter) return;
    gm->StopVehicle();
    starter->OnEngineStartEvent.AddListener(
        [this] {
            // The manager is fetched again when the event fires, because the pointer taken above
            // may no longer be valid by then.
            if (game::GameManager* g = GameManager.Get()) g->ResumeVehicle();
        },
        this);
}

void LevelScript::Start() {
    if (running_) StartStep();
}

// The order matters: the stops get their poses first, seating may switch triggers on, the held
// triggers are switched off after that, and the countdown starts once OnStarted has finished.
void LevelScript::StartStep() {
    const LevelSettings* s = Settings();
    if (!s) return;
    // With nobody to pick up, the path reset would bring the pick-up path back.
    if (!row_.seatedPassengers) ResetPathsAfterStart();
    PlaceStops();
    game::StopController* stops = StopController.Get();
    if (row_.seatedPassengers) SeatPassengersAndRunTheEngine();
    if (stops) {
        // Both lambdas call virtual methods, so a level that overrides OnPickUpComplete or
        // OnLevelComplete gets the event without wiring its own listener.
        stops->OnPickAnimCompleteEvent.AddListener([this] { OnPickUpComplete(); }, this);
        stops->OnDropAnimCompleteEvent.AddListener([this] { OnLevelComplete(); }, this);
        // holdPickUpTrigger is undone by OnStartAnimComplete. A row with holdStopTriggers alone
        // doesn't get its pick-up trigger back from this class.
        if (row_.holdPickUpTrigger || row_.holdStopTriggers)
            engine::SetActiveIfAlive(stops->PickUpTrigger, false);
        // Runs after SeatPassengersAndRunTheEngine, which switches the drop trigger on; for a row
        // with both flags the hold therefore wins. Moving it up would leave the drop open.
        if (row_.holdStopTriggers) engine::SetActiveIfAlive(stops->DropTrigger, false);
    }
    OnStarted();
    if (game::UIController* hud = UIController.Get()) hud->SetAndStartTimer(s->Minutes, s->Seconds);
}

// Puts the level in the state it would have after a pick-up: the path leads to the drop, the
// pick-up stop is gone, the drop trigger is live and the engine counts as started.
void LevelScript::SeatPassengersAndRunTheEngine() {
    const LevelSettings* s = Settings();
    engine::SetActiveIfAlive(s->PathToPickUp, false);
    engine::SetActiveIfAlive(s->PathToDrop, true);
    if (game::StopController* stops = StopController.Get()) {
        engine::SetActiveIfAlive(stops->PickUpStop, false);
        engine::SetActiveIfAlive(stops->DropTrigger, true);
    }
    // This is the same shared flag HoldUntilTheEngineStarts reads; the engine button is hidden
    // below because there is nothing left to start.
    SV::isEngineStarted = true;
    if (game::UIController* hud = UIController.Get()) {
        engine::SetActiveIfAlive(hud->EngineButton, false);
        engine::SetActiveIfAlive(hud->SpeedMeterPanel, true);
    }
    GameObject* vehicle = CurrentVehicle.Get();
    auto* seated =
        vehicle ? vehicle->GetComponentInChildren<ActivateInVehiclePassengers>(true) : nullptr;
    if (!seated) return;
    // An empty list asks for a random draw and leaves the component's own count alone. A list such
    // as {2, 5, 7} turns the draw off and sets the count to 3, so count and indexes can't
    // disagree.
    seated->Randomize = ActivePassegnersIndexes.empty();
    if (!seated->Randomize) {
        seated->P_Indexes = ActivePassegnersIndexes;
        seated->totalPasToInstantiate = static_cast<int>(ActivePassegnersIndexes.size());
    }
    seated->InstantiateRandomSittingPassegners();
    // Follows the instantiation because the animators are meant for passengers already sitting in
    // the vehicle.
    seated->SetPanicAnimator(PanicAnim, PanicAnim2);
}

void LevelScript::StartTraffic() {
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    if (engine::Component* traffic = refs ? refs->CreateAI.Get() : nullptr)
        traffic->SetEnabled(true);
}

// ---- intro ----------------------------------------------------------------------

void LevelScript::OnStartAnimComplete() {
    // Reached by the intro's natural end and by a skip alike, since OnAnimSkipPressed only
    // switches the rig off and leaves the rest to the completion event.
    const LevelSettings* s = Settings();
    // Switching the whole level off also ends its intro; a level that is off shows nothing.
    if (!running_ || !s || !gameObject()->activeInHierarchy()) return;
    if (row_.levelPassengersAtIntroEnd)
        if (game::LevelPassengerActivator* p = LevelPassengerActivator.Get())
            p->ActivateLevelPassengers();
    // The passengers exist now: the vehicle may start the pick-up.
    if (row_.holdPickUpTrigger)
        if (game::StopController* stops = StopController.Get())
            engine::SetActiveIfAlive(stops->PickUpTrigger, true);
    // Releases the hold CreationStep placed on these rows. Other rows are released by the engine
    // starter's event, so resuming them here would let them drive with the engine off.
    if (row_.seatedPassengers)
        if (game::GameManager* gm = GameManager.Get()) gm->ResumeVehicle();
    game::UIController* hud = UIController.Get();
    if (hud) {
        engine::SetActiveIfAlive(hud->AnimSkipButton, false);
        // The last argument is the delay before the panel, the same place where PlaceholderLevel
        // passes ObjectiveDelay.
        hud->ShowObjectivePanel(s->LevelStartInst, s->ObjStar_1, s->ObjStar_2, s->ObjStar_3, 0.5f);
    }
    if (row_.traffic == LevelRow::Traffic::AtIntroEnd) StartTraffic();
    OnIntroEnded();
}

void LevelScript::OnAnimSkipPressed() {
    const LevelSettings* s = Settings();
    GameObject* introObject = s ? s->LevelStartAnim.Get() : nullptr;
    // A click that arrives once the intro is over must not raise its events again.
    if (!introObject || !introObject->activeInHierarchy()) return;
    AnimCamContoller* intro = IntroAnimation();
    // Drops the rig's scheduled calls before it is switched off, so that its timed ending doesn't
    // also arrive later.
    if (intro) intro->CancelInvoke();
    // Families differ here: where this is true the event is raised once by hand, while the rig is
    // still active, before the switch-off below.
    if (intro && RaisesBeforeDisablingOnSkip()) intro->BeforeDisablingAnimEvent.Invoke();
    // Switching the rig off reports its completion (once) and gives the view back.
    introObject->SetActive(false);
}

void LevelScript::ShowObjective(const std::string& text) {
    if (game::UIController* hud = UIController.Get()) hud->ShowObjectivePanel(text, 0.5f);
}

// ---- pick-up and the end of the level ---------------------------------------------

void LevelScript::OnPickUpComplete() {
    const LevelSettings* s = Settings();
    if (!s) return;
    // The swap of the two paths is repeated in SeatPassengersAndRunTheEngine for rows without a
    // pick-up; a change to one usually concerns the other.
    engine::SetActiveIfAlive(s->PathToPickUp, false);
    engine::SetActiveIfAlive(s->PathToDrop, true);
    if (row_.checkPoints) {
        // The check points after the pick-up show; the drop waits for the template.
        engine::SetActiveIfAlive(AfterPickUpCheckPoinInd, true);
        if (game::StopController* stops = StopController.Get())
            engine::SetActiveIfAlive(stops->DropTrigger, false);
    }
    ShowObjective(s->OnPickUpCompleteInst);
}

// Called once a completion is certain, so a drop that fails on check points earns nothing. A
// negative achievement means the row has none; 0 is a valid index.
void LevelScript::EarnCompletionRewards() {
    if (row_.star3AtCompletion) SV::star_3_Earned = true;
    // Set on every completion: a replayed level still earns it.
    if (row_.achievement >= 0)
        engine::Prefs::SetInt(SV::Key(SV::AchievementPrefs, row_.achievement), 1);
}

// The row alone selects the pattern. A template trigger may also call TriggerLevelComplete
// directly, which is why that method repeats the running_ test.
void LevelScript::OnLevelComplete() {
    if (!running_) return;
    switch (row_.completion) {
        case LevelRow::Completion::Plain:
            PlainCompletion();
            break;
        case LevelRow::Completion::Celebration:
            CelebrationCompletion();
            break;
        case LevelRow::Completion::FinishRoutine:
            TriggerLevelComplete();
            break;
    }
}

void LevelScript::PlainCompletion() {
    game::GameManager* gm = GameManager.Get();
    game::UIController* hud = UIController.Get();
    // The counts must match exactly: 3 of 4 ends here. The panel is shown directly and not through
    // OnLevelFail, because the row's failReason may name a different cause.
    if (row_.checkPoints && SV::currentCheckPoints != SV::totalCheckPoints) {
        if (gm) gm->StopVehicle();
        if (hud) hud->ShowFailPanel_CheckPointMissed();
        return;
    }
    EarnCompletionRewards();
    if (gm) gm->StopVehicle();
    if (hud) hud->ShowLevelCompletePanel(CompleteText());
}

// Uses gm without a test: OnLevelComplete lets only a running level through, and running_ is set
// only after a GameManager was found.
void LevelScript::CelebrationCompletion() {
    game::GameManager* gm = GameManager.Get();
    EarnCompletionRewards();
    if (auto* own = GetComponent<engine::AudioSource>()) own->SetMute(true);
    gm->StopVehicle();
    const LevelRow::CelebrationShot& shot = row_.celebration;
    gm->SetCamAttributesTo(gm->CompCam.Get(), shot.distance, shot.height, shot.heightDamping,
                           shot.rotationDamping);
    // The completion camera circles the vehicle's camera target.
    auto* parts = engine::FindInChildren<VehicleComponents>(CurrentVehicle);
    if (GameObject* target = parts ? parts->FailCamTarget.Get() : nullptr) {
        if (auto* rotator = target->GetComponent<packages::AutoMoveAndRotate>()) {
            // With the default of 40 degrees per second about the y axis, a full circle takes 360
            // / 40 = 9 seconds. The camera follows this turning target, which is what makes it
            // circle.
            rotator->rotateDegreesPerSecond = rotateDegreesPerSecond;
            rotator->SetEnabled(true);
        }
        if (auto* follow = engine::FindInChildren<packages::SmoothFollow>(gm->CompCam))
            follow->target = target;
    }
    // The operation is named by a string that must match its registration at the end of this file.
    // The delay leaves time for the circling shot before the completion cut-scene takes over.
    Invoke("CompleteTrigger", shot.delay);
}

void LevelScript::CompleteTrigger() {
    game::GameManager* gm = GameManager.Get();
    if (!gm) return;
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    // Listener and life time are set before LevelCompAnim is switched on below, so the cut-scene
    // starts with this level's duration and its end is heard.
    if (AnimCamContoller* anim = CompletionAnimation()) {
        anim->OnAnimComplete.AddListener([this] { OnCompleteAnimFinish(); }, this);
        anim->AnimLifeTime = LevelCompAnimLifeTime;
    }
    if (ReferenceManager* refs = ReferenceManagerInstance.Get())
        if (HappyPassengersIntantiater* happy = refs->HappyPassengersIntantiater.Get())
            happy->PlaceAllHappyPassToGround();
    // The passengers in the seats are hidden just before the happy ones on the ground are shown,
    // so they aren't seen in both places.
    if (engine::GameObject* vehicle = CurrentVehicle.Get())
        if (auto* seated = vehicle->GetComponentInChildren<ActivateInVehiclePassengers>(true))
            seated->DeactivateAllInVehiclePassengers();
    engine::SetActiveIfAlive(gm->HappyPassengers, true);
    engine::SetActiveIfAlive(gm->LevelCompAnim, true);
}

// After a finish routine the panel waits for a fade; the celebration shows it at once.
void LevelScript::OnCompleteAnimFinish() {
    if (row_.completion == LevelRow::Completion::FinishRoutine) {
        StartRoutine(ShowLevelCompletePanel());
        return;
    }
    if (game::UIController* hud = UIController.Get()) hud->ShowLevelCompletePanel(CompleteText());
}

void LevelScript::TriggerLevelComplete() {
    if (!running_) return;
    EarnCompletionRewards();
    if (game::GameManager* gm = GameManager.Get()) gm->StopVehicle();
    if (game::UIController* hud = UIController.Get()) hud->SetControls(false);
    // Both finish hooks return null by default, so a level without a display or an animation still
    // runs the fade.
    if (GameObject* display = FinishDisplay()) display->SetActive(true);
    StartRoutine(LevelFinishCoRoutine());
}

// The rest of the body runs half a second after the fade starts and uses this object, which must
// still exist then. FinishAnimation() is asked only after the wait.
engine::Routine LevelScript::LevelFinishCoRoutine() {
    FadeInOut();
    co_await engine::Wait(0.5f);
    if (GameObject* anim = FinishAnimation()) anim->SetActive(true);
}

// Shares its name with the panel method of the UI controller; this one only adds the fade and a
// quarter-second wait before calling it.
engine::Routine LevelScript::ShowLevelCompletePanel() {
    FadeInOut();
    co_await engine::Wait(0.25f);
    if (game::UIController* hud = UIController.Get()) hud->ShowLevelCompletePanel(CompleteText());
}

std::string LevelScript::CompleteText() {
    const LevelSettings* s = Settings();
    return s ? s->LevelCompleteInst : std::string();
}

void LevelScript::OnLevelFail() {
    if (!running_) return;
    // The vehicle stops before the reason is looked at, so even a row without a reason ends with a
    // standing vehicle, plus a warning in the log.
    if (game::GameManager* gm = GameManager.Get()) gm->StopVehicle();
    if (row_.failReason == Reason::None) {
        engine::Log::Warning(TypeName() + " has no fail reason to show");
        return;
    }
    if (game::UIController* hud = UIController.Get()) ShowFailPanel(*hud, row_.failReason);
}

}  // namespace game

using game::LevelScript;

// The shared sequence: every level script registers with .Base<...>() of its
// family and so carries these fields and operations.
KERBSIDE_COMPONENT(LevelScript, "LevelScript") {
    // CompleteTrigger must stay registered under this name, since it is invoked by string. The
    // operations are pointers to members, so calling a virtual one runs the derived level's
    // override.
    type.Field("LevelCompAnimLifeTime", &LevelScript::LevelCompAnimLifeTime)
        .Field("rotateDegreesPerSecond", &LevelScript::rotateDegreesPerSecond)
        .Field("totalCheckPoints", &LevelScript::totalCheckPoints)
        .Field("AfterPickUpCheckPoinInd", &LevelScript::AfterPickUpCheckPoinInd)
        .Field("totalHitsAllowed", &LevelScript::totalHitsAllowed)
        .Field("ActivePassegnersIndexes", &LevelScript::ActivePassegnersIndexes)
        .Field("PanicAnim", &LevelScript::PanicAnim)
        .Field("PanicAnim2", &LevelScript::PanicAnim2)
        .Op("GetReferences", &LevelScript::GetReferences)
        .Op("OnStartAnimComplete", &LevelScript::OnStartAnimComplete)
        .Op("OnAnimSkipPressed", &LevelScript::OnAnimSkipPressed)
        .Op("OnPickUpComplete", &LevelScript::OnPickUpComplete)
        .Op("OnLevelComplete", &LevelScript::OnLevelComplete)
        .Op("OnLevelFail", &LevelScript::OnLevelFail)
        .Op("CompleteTrigger", &LevelScript::CompleteTrigger)
        .Op("OnCompleteAnimFinish", &LevelScript::OnCompleteAnimFinish)
        .Op("TriggerLevelComplete", &LevelScript::TriggerLevelComplete);
}
