#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/passengers/Seat.h"

namespace engine {
class GameObject;
}

namespace game {

// The seat layout of one vehicle type at a stop, laid out in the vehicle's
// own frame where it parks: the door points passengers walk to, the front
// and rear seats, and the get-down point every passenger slides to before it
// climbs out. Passengers pick their door and seat against the game-wide seat
// counters in StaticVariables.
class SeatControl : public engine::Component {
public:
    bool HasRearSeats = false;
    engine::Ref<engine::GameObject> frontSeatsTarget;
    engine::Ref<engine::GameObject> rearSeatsTarget;
    std::vector<Seat> FrontSeats;
    std::vector<Seat> RearSeats;
    engine::Ref<engine::GameObject> initGetDownPos;

protected:
    // A fresh layout starts a fresh seat count.
    void Awake() override;
};

}  // namespace game
