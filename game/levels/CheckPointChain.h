#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/NamedEnum.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

// The check points a level leads through on the way to one of its stops.
// Its children, in order, are the check-point markers (each posed on its
// place by a PlaceAnchor, with a volume tagged "CheckPoint" that the
// vehicle's contact handler takes away with the whole marker). While any
// are left, the stop's path indicator leads to the next one instead of the
// stop; after the last, it leads to the stop again and the stop's trigger
// is switched on: the level holds it off until then.
//
// A check point driven past counts as missed: the path goes on from the
// furthest one taken, so a level that ends with one missing fails on its
// count rather than sending the player back.
class CheckPointChain : public engine::Component {
public:
    enum class Stop { PickUp, Drop };

    engine::Ref<engine::GameObject> Path;  // the stop's path indicator (a RouteLine)
    Stop Arms = Stop::Drop;                // the stop whose trigger the chain switches on

    // The check point the path leads to now (its child index); the child
    // count once all are behind.
    int Next() const { return next_; }

protected:
    void Start() override;

private:
    engine::Routine Lead();
    // One past the furthest marker taken (0 when none is).
    int PastTaken() const;
    std::string PlaceOf(int index) const;
    void ArmStop();

    int next_ = 0;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::CheckPointChain::Stop> {
    static constexpr const char* Name = "stop";
    static constexpr EnumName<game::CheckPointChain::Stop> names[] = {
        {game::CheckPointChain::Stop::PickUp, "PickUp"},
        {game::CheckPointChain::Stop::Drop, "Drop"},
    };
};
}  // namespace engine
