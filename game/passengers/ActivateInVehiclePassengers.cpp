/*
 * Fills a vehicle with figures that are already sitting in it, then has a matching standing group
 * made. InstantiateRandomSittingPassegners drives the work: it settles the kinds in P_Indexes,
 * makes one figure per seat, switches the figures on, and calls the standing figures' maker last.
 * The figures made are kept in ActivePassengers, which the animator, show, hide and turning
 * methods walk, so those do nothing until it has run. Each figure carries the walking component
 * AINavMove, used here for its animator, collider and prop while its own behaviour is disabled.
 */
#include "game/passengers/ActivateInVehiclePassengers.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/HappyPassengersIntantiater.h"
#include "game/passengers/PassengerCatelog.h"
#include "game/passengers/UniqueRandomList.h"

namespace game {

using engine::GameObject;

void ActivateInVehiclePassengers::InstantiateRandomSittingPassegners() {
    if (Randomize) {
        // Random kinds replace whatever P_Indexes held. With the defaults of 12 and 2 it becomes
        // twelve zeros, and the loop then overwrites entries 0 and 1. The clamp keeps a negative
        // count from turning into a huge size_t.
        P_Indexes.assign(static_cast<size_t>(std::max(0, TotalPasCount)), 0);
        GenerateUniqueRandomList(TotalPasCount, totalPasToInstantiate);
        for (int i = 0; i < totalPasToInstantiate; ++i) {
            // Stops quietly when there are fewer kinds than figures wanted: with TotalPasCount 1
            // and two figures wanted, i = 1 is already past the end of P_Indexes.
            if (i >= static_cast<int>(uniqueRandomList.size()) ||
                i >= static_cast<int>(P_Indexes.size()))
                break;
            P_Indexes[static_cast<size_t>(i)] = uniqueRandomList[static_cast<size_t>(i)];
            InstantiateSeated(i);
        }
    } else {
        // P_Indexes is used as it stands here. An index with no kind or no seat is logged and
        // passed over by InstantiateSeated, and the loop goes on.
        for (int i = 0; i < totalPasToInstantiate; ++i) InstantiateSeated(i);
    }
    ActivateCurrentPasengers();
    // A reference that is already set wins over the registry's. If neither gives one, the seated
    // figures still appear and no standing ones are made.
    if (!HappyPassengersIntantiater)
        if (ReferenceManager* refs = ReferenceManager::Instance())
            HappyPassengersIntantiater = refs->HappyPassengersIntantiater;
    // Must come after P_Indexes is settled, because the callee copies the kinds from the current
    // vehicle's component to make the same passengers again.
    if (game::HappyPassengersIntantiater* happy = HappyPassengersIntantiater.Get())
        happy->InstantiateHappyPassengers();
}

void ActivateInVehiclePassengers::InstantiateSeated(int i) {
    const std::string where = "ActivateInVehiclePassengers on '" + gameObject()->Path() + "'";
    if (i >= static_cast<int>(P_Indexes.size()) || i >= static_cast<int>(PassSitPositions.size())) {
        engine::Log::Error(where + ": no kind or seat for seated passenger " + std::to_string(i));
        return;
    }
    GameObject* figure = game::PassengerCatelog::MakeFigure(
        PassengerCatelog.Get(), P_Indexes[static_cast<size_t>(i)],
        PassSitPositions[static_cast<size_t>(i)].Get(), PassengersParent.Get(), where);
    // A figure that could not be made leaves no gap in ActivePassengers, so positions in that list
    // count figures made and can differ from seat numbers.
    if (!figure) return;
    if (!hasActiveProp)
        if (AINavMove* p = figure->GetComponent<AINavMove>())
            engine::SetActiveIfAlive(p->CarryProp, false);
    currentActivePass = figure;
    ActivePassengers.push_back(figure);
}

void ActivateInVehiclePassengers::ActivateCurrentPasengers() {
    for (auto& ref : ActivePassengers) {
        GameObject* figure = ref.Get();
        if (!figure) continue;
        AINavMove* p = figure->GetComponent<AINavMove>();
        if (p) p->SetEnabled(false);  // these never walk
        figure->SetActive(true);
        // Sitting inside the vehicle, a collider would become part of its body.
        if (p) p->SetPassengerCollider(false);
        if (p && p->animator) p->animator->Play("Sitting");
    }
}

void ActivateInVehiclePassengers::SetPanicAnimator(
    const engine::AnimatorController& animatorController,
    const engine::AnimatorController& animatorController2) {
    const engine::AnimatorController* controllers[] = {&animatorController, &animatorController2};
    // Pairs the first controller with figure 0 and the second with figure 1; later figures keep
    // theirs. A destroyed figure, or an empty controller, skips just its own pair.
    for (size_t i = 0; i < 2 && i < ActivePassengers.size(); ++i) {
        GameObject* figure = ActivePassengers[i].Get();
        AINavMove* p = figure ? figure->GetComponent<AINavMove>() : nullptr;
        if (p && p->animator && *controllers[i]) p->animator->SetController(*controllers[i]);
    }
}

void ActivateInVehiclePassengers::ActivateAllInVehiclePassengers() {
    // Changes only whether the figures are active; AINavMove stays disabled on them, so showing
    // them again does not set them walking.
    for (auto& p : ActivePassengers) engine::SetActiveIfAlive(p, true);
}

void ActivateInVehiclePassengers::DeactivateAllInVehiclePassengers() {
    for (auto& p : ActivePassengers) engine::SetActiveIfAlive(p, false);
}

void ActivateInVehiclePassengers::Reverse_LookDirection() {
    // The vehicle is the body this rig rides on.
    auto* body = gameObject()->GetComponentInParent<engine::Rigidbody>();
    // Without a rigid body above this object, its own position serves as the point to face.
    const engine::Vector3 origin = body ? body->transform().position() : transform().position();
    for (auto& ref : ActivePassengers) {
        GameObject* figure = ref.Get();
        if (!figure) continue;
        // Turned about the vertical only: a seated figure stays upright.
        engine::Vector3 look = origin - figure->transform().position();
        // For example, with the origin at (0, 0, 0) and a figure at (1, 1, 2), look is (-1, -1,
        // -2) and becomes (-1, 0, -2).
        look.y = 0;
        // A figure straight above or below the origin has no horizontal direction left to face, so
        // it keeps its rotation.
        if (look.SqrMagnitude() > 1e-8f)
            figure->transform().SetRotation(engine::Quaternion::LookRotation(look));
    }
}

void ActivateInVehiclePassengers::GenerateUniqueRandomList(int upperIndexLimit, int listSize) {
    UniqueRandomList::Fill(uniqueRandomList, MyNumber, upperIndexLimit, listSize,
                           "ActivateInVehiclePassengers");
}

}  // namespace game

using game::ActivateInVehiclePassengers;

KERBSIDE_COMPONENT(ActivateInVehiclePassengers, "ActivateInVehiclePassengers") {
    // HappyPassengersIntantiater is not registered here, which is why it is taken from the
    // registry at run time.
    type.Field("PassengerCatelog", &ActivateInVehiclePassengers::PassengerCatelog)
        .Field("PassSitPositions", &ActivateInVehiclePassengers::PassSitPositions)
        .Field("PassStandPositions", &ActivateInVehiclePassengers::PassStandPositions)
        .Field("PassengersParent", &ActivateInVehiclePassengers::PassengersParent)
        .Field("Randomize", &ActivateInVehiclePassengers::Randomize)
        .Field("hasActiveProp", &ActivateInVehiclePassengers::hasActiveProp)
        .Field("TotalPasCount", &ActivateInVehiclePassengers::TotalPasCount)
        .Field("totalPasToInstantiate", &ActivateInVehiclePassengers::totalPasToInstantiate)
        .Field("P_Indexes", &ActivateInVehiclePassengers::P_Indexes)
        .Op("InstantiateRandomSittingPassegners",
            &ActivateInVehiclePassengers::InstantiateRandomSittingPassegners)
        .Op("ActivateAllInVehiclePassengers",
            &ActivateInVehiclePassengers::ActivateAllInVehiclePassengers)
        .Op("DeactivateAllInVehiclePassengers",
            &ActivateInVehiclePassengers::DeactivateAllInVehiclePassengers)
        .Op("Reverse_LookDirection", &ActivateInVehiclePassengers::Reverse_LookDirection);
}
