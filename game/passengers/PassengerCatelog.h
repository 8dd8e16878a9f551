#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/passengers/PassengerRegister.h"

namespace engine {
class GameObject;
}

namespace game {

// Every kind of passenger figure the game can create; a catalogue index is a
// position in the list.
class PassengerCatelog : public engine::Component {
public:
    std::vector<PassengerRegister> passengerRegister;

    int Count() const { return static_cast<int>(passengerRegister.size()); }
    // The entry at `index`, or nullptr (with an error naming the caller) when
    // there is none or it has no figure template.
    const PassengerRegister* Entry(int index, const char* caller) const;
};

}  // namespace game
