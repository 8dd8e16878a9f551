/*
 * Runs a level with two pick-ups that share one stop object. When the intro ends the trigger opens
 * and the first passenger is called up; each finished pick-up then comes back through
 * OnPickUpComplete, where PickCounter selects the next stage. The passenger shown is chosen by the
 * stop controller's own counter, so the two counters have to advance together.
 */
#include "game/levels/LevelCareer18.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/StopController.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"

namespace game {

LevelCareer18::LevelCareer18()
    : CareerLevelScript(LevelRow{.traffic = LevelRow::Traffic::AtIntroEnd}) {}

void LevelCareer18::OnCreated() {
    PickCounter = 0;
}

void LevelCareer18::OnStarted() {
    // One passenger boards at each pick-up.
    if (game::StopController* stops = StopController.Get()) stops->ExtraPickStops = true;
}

void LevelCareer18::OnIntroEnded() {
    if (game::StopController* stops = StopController.Get())
        engine::SetActiveIfAlive(stops->PickUpTrigger, true);
    // The first passenger walks up a moment after the drive begins.
    Invoke("ActivateNextPassegner", 2.0f);
    // The second path stays hidden until the first pick-up is done.
    engine::SetActiveIfAlive(PathToPickUp2, false);
}

void LevelCareer18::ActivateNextPassegner() {
    game::StopController* stops = StopController.Get();
    if (!stops) return;
    const int i = stops->mutlipickPassengercounter;
    // Rejects an index outside the list as well as an empty entry. With two passengers, index 2 is
    // logged as passenger 2 for pick-up 3, since pick-ups are numbered from one in the message.
    if (i < 0 || i >= static_cast<int>(stops->RickshawPassengers.size()) ||
        !stops->RickshawPassengers[static_cast<size_t>(i)]) {
        engine::Log::Error(TypeName() + " on '" + gameObject()->name + "': no passenger " +
                           std::to_string(i) + " for pick-up " + std::to_string(i + 1) +
                           " (the level has " + std::to_string(stops->RickshawPassengers.size()) +
                           ")");
        return;
    }
    stops->RickshawPassengers[static_cast<size_t>(i)]->gameObject()->SetActive(true);
}

// Replaces the base handling without calling it, because the drop may open only after the second
// pick-up.
void LevelCareer18::OnPickUpComplete() {
    const LevelSettings* s = Settings();
    game::StopController* stops = StopController.Get();
    // Returns before the counter moves, so a call without settings or stop controller does not use
    // up a stage.
    if (!s || !stops) return;
    // The switch sees the value before the increment: the first call takes case 0 and leaves 1,
    // the second takes case 1 and leaves 2.
    switch (PickCounter++) {
        case 0: {
            engine::SetActiveIfAlive(s->PathToPickUp, false);
            engine::SetActiveIfAlive(PathToPickUp2, true);
            engine::GameObject* stop = stops->PickUpStop.Get();
            engine::GameObject* to = PickStopPos2.Get();
            // The stop moves only if both it and the target position exist; otherwise the second
            // pick-up takes place where the first did.
            if (stop && to)
                stop->transform().SetPositionAndRotation(to->transform().position(),
                                                         to->transform().rotation());
            if (engine::GameObject* trigger = stops->PickUpTrigger.Get()) {
                // The same trigger serves both pick-ups, so it is made active and re-armed for the
                // second one.
                trigger->SetActive(true);
                if (auto* control = trigger->GetComponent<TriggerControl>())
                    control->ReEnableTrigger();
            }
            // Shows the second passenger only if the stop controller has already moved its counter
            // on to 1.
            ActivateNextPassegner();
            // Another passenger has still to board, so the shared seated flag is cleared.
            StaticVariables::AllPassengersSeated = false;
            ShowObjective(OnPickUp1CompleteInst);
            break;
        }
        case 1:
            engine::SetActiveIfAlive(PathToPickUp2, false);
            engine::SetActiveIfAlive(s->PathToDrop, true);
            engine::SetActiveIfAlive(stops->DropStop, true);
            engine::SetActiveIfAlive(stops->DropTrigger, true);
            ShowObjective(s->OnPickUpCompleteInst);
            break;
        default:
            break;  // both passengers are aboard
    }
}

}  // namespace game

using game::LevelCareer18;

KERBSIDE_COMPONENT(LevelCareer18, "LevelCareer18") {
    type.Base<game::CareerLevelScript>()
        .Field("PickCounter", &LevelCareer18::PickCounter)
        .Field("PickStopPos2", &LevelCareer18::PickStopPos2)
        .Field("PathToPickUp2", &LevelCareer18::PathToPickUp2)
        .Field("OnPickUp1CompleteInst", &LevelCareer18::OnPickUp1CompleteInst)
        .Op("ActivateNextPassegner", &LevelCareer18::ActivateNextPassegner);
}
