#include "game/state/Modes.h"

namespace game {

const char* ModesName(Modes m) {
    switch (m) {
        case Modes::Career:
            return "Career";
        case Modes::Parking:
            return "Parking";
        case Modes::Free:
            return "Free";
        case Modes::OpenWorld:
            return "OpenWorld";
        case Modes::Delivery:
            return "Delivery";
    }
    return "Career";
}

}  // namespace game
