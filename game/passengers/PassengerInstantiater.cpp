/*
 * Spawns waiting passengers in batches: it draws a fresh list of spot numbers, then makes the
 * figures one by one, each taking the next spot, and adds them to the stop's list. Both public
 * batch calls share this path. The spot list and its counter outlive the batch, so a single figure
 * can be added afterwards only while drawn spots remain.
 */
#include "game/passengers/PassengerInstantiater.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/PassengerCatelog.h"
#include "game/passengers/StopController.h"
#include "game/passengers/UniqueRandomList.h"
#include "game/state/StaticVariables.h"

namespace game {

using engine::GameObject;

void PassengerInstantiater::InstantiateLevelPassengers(int totalPassegners,
                                                       const std::vector<int>& P_indexes,
                                                       bool activate,
                                                       const std::vector<bool>& activateProp) {
    // Has to precede the spawning, which takes its spots from this list and would otherwise carry
    // on through the previous one.
    SetUniqueRandomList(totalPassegners);
    // Holds the number asked for, whatever number of figures is then made.
    StaticVariables::totalPassengers = totalPassegners;
    Instantiate(totalPassegners, P_indexes, activate, activateProp);
}

void PassengerInstantiater::InstantiateOpenWorldFare(int totalPassegners,
                                                     const std::vector<int>& P_indexes,
                                                     bool activate,
                                                     const std::vector<bool>& activateProp) {
    SetUniqueRandomList(totalPassegners);
    Instantiate(totalPassegners, P_indexes, activate, activateProp);
}

void PassengerInstantiater::Instantiate(int totalPassegners, const std::vector<int>& P_indexes,
                                        bool activate, const std::vector<bool>& activateProp) {
    // The mismatch is logged but does not stop the batch: three passengers with two kinds still
    // gives two figures.
    if (totalPassegners > static_cast<int>(P_indexes.size()))
        engine::Log::Error("PassengerInstantiater on '" + gameObject()->Path() + "': " +
                           std::to_string(totalPassegners) + " passengers asked for but only " +
                           std::to_string(P_indexes.size()) + " kinds given");
    for (int i = 0; i < totalPassegners && i < static_cast<int>(P_indexes.size()); ++i) {
        // A passenger without a prop flag walks away empty-handed.
        const bool prop = i < static_cast<int>(activateProp.size()) && activateProp[i];
        Instantiate_Register_Passenger(P_indexes[static_cast<size_t>(i)], activate, prop);
    }
}

void PassengerInstantiater::SetUniqueRandomList(int totalPassegners) {
    // Reset together with the list, because the counter is a position in it.
    counter = 0;
    uniqueRandomList.clear();
    GenerateUniqueRandomList(totalPassegners);
}

void PassengerInstantiater::GenerateUniqueRandomList(int totalPassegners) {
    // The number of waiting spots is the upper limit, since the drawn numbers are used as indexes
    // into PassengersPositions. That list should not shrink between the draw and the spawning.
    UniqueRandomList::Fill(uniqueRandomList, MyNumber, static_cast<int>(PassengersPositions.size()),
                           totalPassegners, "PassengerInstantiater");
}

void PassengerInstantiater::Instantiate_Register_Passenger(int index, bool activate,
                                                           bool activateProp) {
    const std::string where = "PassengerInstantiater on '" + gameObject()->Path() + "'";
    // Each call uses up one drawn number: after a draw of three, a fourth call stops here.
    if (counter >= static_cast<int>(uniqueRandomList.size())) {
        engine::Log::Error(where + ": no free waiting spot left");
        return;
    }
    PassengersPos = PassengersPositions[static_cast<size_t>(uniqueRandomList[counter])];
    // Advanced before the figure is made, so a failed attempt also uses up its spot.
    ++counter;
    GameObject* figure = game::PassengerCatelog::MakeFigure(
        PassengerCatelog.Get(), index, PassengersPos.Get(), PassengersParent.Get(), where);
    // MakeFigure has already logged the reason.
    if (!figure) return;
    currentPassenger = figure;
    AINavMove* passenger = figure->GetComponent<AINavMove>();
    if (!passenger) {
        engine::Log::Error(where + ": figure '" + figure->name + "' has no AINavMove");
        return;
    }
    game::StopController* stop = StopController.Get();
    // Without a stop the figure is still made, but it gets no target and joins no list. The links
    // are set before SetActive, so whatever activation runs already finds them.
    if (stop) {
        passenger->target = stop->TargetsParent;
        passenger->TransformPrefab = stop->TransformPrefab;
        passenger->StopController = stop;
    }
    passenger->hasActiveProp = activateProp;
    engine::SetActiveIfAlive(passenger->CarryProp, activateProp);
    // Entry cannot return null here: MakeFigure has just succeeded with the same catalogue and
    // index.
    passenger->isKid = PassengerCatelog->Entry(index, where.c_str())->isKid;
    // When `activate` is false the figure keeps the active state it was created with.
    if (activate) figure->SetActive(true);
    // The list follows the order of the kinds, not of the spots: kinds {4, 1} are listed as 4,
    // then 1, wherever they stand.
    if (stop) stop->RickshawPassengers.push_back(passenger);
}

}  // namespace game

using game::PassengerInstantiater;

// Only the authored links and spots are registered; the drawn list, counter and current passenger
// are working state.
KERBSIDE_COMPONENT(PassengerInstantiater, "PassengerInstantiater") {
    type.Field("StopController", &PassengerInstantiater::StopController)
        .Field("PassengerCatelog", &PassengerInstantiater::PassengerCatelog)
        .Field("PassengersParent", &PassengerInstantiater::PassengersParent)
        .Field("PassengersPositions", &PassengerInstantiater::PassengersPositions);
}
