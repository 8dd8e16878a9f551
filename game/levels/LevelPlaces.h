#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Where a level happens, by the city's place names: a level names its start,
// its pick-up stop and its drop stop, and this puts the level's start
// marker and stop poses on those places and points the path indicators and
// the intro flight at them, before the level's script reads any of them.
// Moving a road in the city's data therefore never breaks a level.
//
// `Start` is a slot ("BusTerminal/bay1"); `PickUp` and `Drop` are stops
// (their "kerb" slot takes the stop rig, their driving target is where the
// path indicator leads). An empty name leaves that object where it is; a
// name the city does not know is one error naming the level and the place.
class LevelPlaces : public engine::Component {
public:
    std::string Start, PickUp, Drop;
    engine::Ref<engine::GameObject> StartPos;  // the level's vehicle start pose
    engine::Ref<engine::GameObject> PickStopPos, DropStopPos;
    engine::Ref<engine::GameObject> PathToPickUp, PathToDrop;  // path indicators
    engine::Ref<engine::GameObject> IntroFlight;               // the intro camera's flight

protected:
    void Awake() override;

private:
    bool Pose(engine::GameObject* object, const std::string& slot);
};

}  // namespace game
