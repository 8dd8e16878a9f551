/*
 * Makes the standing figures that cheer beside the vehicle, using the same kinds as those seated
 * in it. InstantiateHappyPassengers copies kinds and stand poses from the vehicle's
 * ActivateInVehiclePassengers, makes the figures, gives the first two their animator controllers
 * and switches them all on. PlaceAllHappyPassToGround is a separate later step that moves them to
 * where the stands are by then. Both work through ActiveHappyPassengers, so placing has an effect
 * only after making.
 */
#include "game/passengers/HappyPassengersIntantiater.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "game/passengers/PassengerCatelog.h"
#include "game/presentation/behaviours/PlaceToGround.h"

namespace game {

using engine::GameObject;

void HappyPassengersIntantiater::InstantiateHappyPassengers() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    // Fetched anew on each call, and emptied when there is no game manager, so a vehicle from an
    // earlier call is not used by mistake.
    CurrentVehicle = GameManager ? GameManager->CurrentVehicle : engine::Ref<GameObject>();
    ActivateInVehiclePassengers =
        engine::FindInChildren<game::ActivateInVehiclePassengers>(CurrentVehicle);
    game::ActivateInVehiclePassengers* seated = ActivateInVehiclePassengers.Get();
    if (!seated) {
        engine::Log::Error("HappyPassengersIntantiater on '" + gameObject()->Path() +
                           "': the vehicle has no ActivateInVehiclePassengers");
        return;
    }
    // This is a copy, so the seated passengers' kinds must be final by now; later changes to them
    // do not reach the standing figures. The stands are references to objects, so their current
    // poses can still be read later.
    P_Indexes = seated->P_Indexes;
    PassStandPositions = seated->PassStandPositions;

    const std::string where = "HappyPassengersIntantiater on '" + gameObject()->Path() + "'";
    for (int i = 0; i < totalPasToInstantiate; ++i) {
        if (i >= static_cast<int>(P_Indexes.size()) ||
            i >= static_cast<int>(PassStandPositions.size())) {
            engine::Log::Error(where + ": no kind or stand pose for figure " + std::to_string(i));
            // Ends the loop, since neither list grows and every higher index would fail too. With
            // three figures wanted and two stands, figures 0 and 1 are made and one error is
            // logged for figure 2.
            break;
        }
        GameObject* figure = game::PassengerCatelog::MakeFigure(
            PassengerCatelog.Get(), P_Indexes[static_cast<size_t>(i)],
            PassStandPositions[static_cast<size_t>(i)].Get(), PassengersParent.Get(), where);
        if (!figure) continue;
        currentHappyPass = figure;
        ActiveHappyPassengers.push_back(figure);
    }
    // Runs before the figures are switched on below, and after the loop because it looks them up
    // in ActiveHappyPassengers.
    SetHappyAnimator(HappyAnimController, HappyAnimController2);
    ActivateAllHappyPassengers();
}

void HappyPassengersIntantiater::SetHappyAnimator(const engine::AnimatorController& controller,
                                                  const engine::AnimatorController& controller2) {
    const engine::AnimatorController* controllers[] = {&controller, &controller2};
    for (size_t i = 0; i < 2 && i < ActiveHappyPassengers.size(); ++i) {
        GameObject* figure = ActiveHappyPassengers[i].Get();
        AINavMove* p = figure ? figure->GetComponent<AINavMove>() : nullptr;
        // An empty controller leaves the figure with the one it came with.
        if (p && p->animator && *controllers[i]) p->animator->SetController(*controllers[i]);
    }
}

void HappyPassengersIntantiater::ActivateAllHappyPassengers() {
    for (auto& ref : ActiveHappyPassengers) {
        GameObject* figure = ref.Get();
        if (!figure) continue;
        AINavMove* p = figure->GetComponent<AINavMove>();
        if (p) {
            // Disabled before the figure becomes active, so that the walking behaviour does not
            // start on a figure meant to stand still. A figure without AINavMove is still shown.
            p->SetEnabled(false);
            engine::SetActiveIfAlive(p->CarryProp, false);
        }
        figure->SetActive(true);
        // Beside a vehicle that may carry them, a collider would join its body.
        if (p) p->SetPassengerCollider(false);
    }
}

void HappyPassengersIntantiater::PlaceAllHappyPassToGround() {
    for (size_t i = 0; i < ActiveHappyPassengers.size(); ++i) {
        GameObject* figure = ActiveHappyPassengers[i].Get();
        if (!figure) continue;
        // The vehicle has driven since the figures were made.
        if (i < PassStandPositions.size())
            if (GameObject* stand = PassStandPositions[i].Get())
                figure->transform().SetPositionAndRotation(stand->transform().position(),
                                                           stand->transform().rotation());
        // An existing placer is reused, so repeated calls do not pile up components. It runs last
        // because it has to work from the new position.
        PlaceToGround* placer = figure->GetComponent<PlaceToGround>();
        if (!placer) placer = figure->AddComponent<PlaceToGround>();
        placer->PlaceMeToGround();
    }
}

}  // namespace game

using game::HappyPassengersIntantiater;

KERBSIDE_COMPONENT(HappyPassengersIntantiater, "HappyPassengersIntantiater") {
    // The kinds, the stands and the list of figures are not registered, as they are filled at run
    // time from the vehicle.
    type.Field("PassengerCatelog", &HappyPassengersIntantiater::PassengerCatelog)
        .Field("PassengersParent", &HappyPassengersIntantiater::PassengersParent)
        .Field("totalPasToInstantiate", &HappyPassengersIntantiater::totalPasToInstantiate)
        .Field("HappyAnimController", &HappyPassengersIntantiater::HappyAnimController)
        .Field("HappyAnimController2", &HappyPassengersIntantiater::HappyAnimController2)
        .Op("InstantiateHappyPassengers", &HappyPassengersIntantiater::InstantiateHappyPassengers)
        .Op("PlaceAllHappyPassToGround", &HappyPassengersIntantiater::PlaceAllHappyPassToGround);
}
