#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The level's stop pair as the level scripts see it: the two stops they move
// and switch, the two triggers they hold, and the two events that end the
// boarding and the alighting. The boarding and alighting sequences
// themselves belong to the passenger system.
class StopController : public engine::Component {
public:
    engine::Ref<engine::GameObject> PickUpStop, PickUpTrigger;
    engine::Event OnPickAnimCompleteEvent;
    engine::Ref<engine::GameObject> DropStop, DropTrigger;
    engine::Event OnDropAnimCompleteEvent;
    // One passenger per pick-up stop (levels with several pick-ups).
    bool ExtraPickStops = false;
    // The passengers of this controller, in creation order (set at run time).
    std::vector<engine::Ref<engine::Component>> RickshawPassengers;
};

}  // namespace game
