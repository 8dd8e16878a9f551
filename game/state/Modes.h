#pragma once

namespace game {

// The game modes; also the value of StaticVariables::ModeID.
enum class Modes : int { Career = 0, Parking = 1, Free = 2, OpenWorld = 3, Delivery = 4 };

// Member name as used in analytics event names ("Career", "OpenWorld", ...).
const char* ModesName(Modes m);

}  // namespace game
