#pragma once
#include <string>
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
    // A copy of kind `index`'s figure standing on `pose` (its position and
    // facing) under `parent`; nullptr, with an error naming `caller`, when
    // there is no catalogue, no such kind or no pose.
    static engine::GameObject* MakeFigure(const PassengerCatelog* catalogue, int index,
                                          const engine::GameObject* pose,
                                          engine::GameObject* parent, const std::string& caller);
};

}  // namespace game
