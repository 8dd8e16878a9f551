#pragma once
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// One seat of a vehicle's seat layout. In data:
//   {"SeatId": 1, "SitPos": {"object": "Seats/Front1"}, "isOccupied": false}
struct Seat {
    int SeatId = 0;
    // Where a seated passenger sits, facing the way it faces.
    engine::Ref<engine::GameObject> SitPos;
    // Set when a passenger is given the seat; nothing frees it again.
    bool isOccupied = false;
};

}  // namespace game
