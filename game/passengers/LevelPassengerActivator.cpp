/*
 * Settles which passenger kinds a level uses, has the spawner make them as the component wakes,
 * then notifies the stop and the event's listeners. The spawner and stop come from the reference
 * registry. Showing the passengers later is a separate step that goes through the stop, not the
 * spawner.
 */
#include "game/passengers/LevelPassengerActivator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/PassengerCatelog.h"
#include "game/passengers/PassengerInstantiater.h"
#include "game/passengers/StopController.h"
#include "game/passengers/UniqueRandomList.h"

namespace game {

void LevelPassengerActivator::Awake() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        PassengerInstantiater = refs->PassengerInstantiater;
        StopController = refs->StopController;
    }
    // Random kinds overwrite the authored P_Indexes; without Randomize the authored list is used
    // as it stands. The list is first sized with zeros, so a shorter draw leaves kind 0 in the
    // rest: three wanted and {7, 2} drawn gives {7, 2, 0}. A negative count is clamped because the
    // cast to size_t would make it huge.
    if (Randomize) {
        P_Indexes.assign(static_cast<size_t>(std::max(0, totalPasToInstantiate)), 0);
        GenerateUniqueRandomList(TotalPasCount, totalPasToInstantiate);
        for (size_t i = 0; i < P_Indexes.size() && i < uniqueRandomList.size(); ++i)
            P_Indexes[i] = uniqueRandomList[i];
    }
    // The type needs its namespace here because the member of the same name hides it inside the
    // class.
    if (game::PassengerInstantiater* spawner = PassengerInstantiater.Get())
        spawner->InstantiateLevelPassengers(totalPasToInstantiate, P_Indexes, ActivateOnStart,
                                            hasActiveProps);
    else
        engine::Log::Error("LevelPassengerActivator on '" + gameObject()->Path() +
                           "': the scene registry has no PassengerInstantiater");
    // Kept after spawning, since that is what adds passengers to a stop's list.
    if (game::StopController* stop = StopController.Get()) stop->Set_A_random_Waver();
    OnPassengersActivatedEvent.Invoke();
}

void LevelPassengerActivator::ActivateLevelPassengers() {
    if (game::StopController* stop = StopController.Get()) stop->ActivateRikshawPassengers();
}

void LevelPassengerActivator::GenerateUniqueRandomList(int upperIndexLimit, int listSize) {
    UniqueRandomList::Fill(uniqueRandomList, MyNumber, upperIndexLimit, listSize,
                           "LevelPassengerActivator");
}

}  // namespace game

using game::LevelPassengerActivator;

// The registry references and the drawn list are not registered: Awake fills them at run time.
KERBSIDE_COMPONENT(LevelPassengerActivator, "LevelPassengerActivator") {
    type.Field("PassengerCatelog", &LevelPassengerActivator::PassengerCatelog)
        .Field("Randomize", &LevelPassengerActivator::Randomize)
        .Field("TotalPasCount", &LevelPassengerActivator::TotalPasCount)
        .Field("totalPasToInstantiate", &LevelPassengerActivator::totalPasToInstantiate)
        .Field("ActivateOnStart", &LevelPassengerActivator::ActivateOnStart)
        .Field("P_Indexes", &LevelPassengerActivator::P_Indexes)
        .Field("P_DropTargetPos", &LevelPassengerActivator::P_DropTargetPos)
        .Field("hasActiveProps", &LevelPassengerActivator::hasActiveProps)
        .Field("OnPassengersActivatedEvent", &LevelPassengerActivator::OnPassengersActivatedEvent)
        .Op("ActivateLevelPassengers", &LevelPassengerActivator::ActivateLevelPassengers);
}
