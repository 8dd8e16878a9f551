#pragma once
#include <array>
#include <map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
namespace packages {
class City;
}

namespace game {

// Makes the city's baked street lamps and fire hydrants breakable where the
// player drives. Every `interval` seconds it looks round the player's vehicle:
// each breakable prop of the City on its object whose foot is within `radius`
// is taken out of the city and a copy of `lampTemplate` or `hydrantTemplate`
// stands in its place (its position, and its yaw plus `lampYaw` or
// `hydrantYaw`: the templates' own frames differ from the baked props'). A copy
// still untouched once the vehicle is more than `radius` + `margin` away goes
// back to a pool of spares and the baked prop shows again; a copy the vehicle
// has knocked over stays as its control leaves it and the prop never comes
// back (until the scene is loaded again).
//
// It belongs after the City on the City's object; the City builds in its
// Awake at order -950, before this component's first look.
class BreakableStreetFurniture : public engine::Component {
public:
    engine::Ref<engine::GameObject> lampTemplate, hydrantTemplate;
    // Degrees the template is turned by against the baked prop: the lamp
    // template's head hangs towards its -x, the baked lamp's towards its +z.
    float lampYaw = 90, hydrantYaw = 0;
    float radius = 35;       // m: closer props stand as live copies
    float margin = 10;       // m more before an untouched copy is given back
    float interval = 0.25f;  // s of game time between two looks round

    // Looks round the player's vehicle once (what the routine does every interval).
    void Sweep();

    // The copy standing for a prop (live or knocked over), or null.
    engine::GameObject* CopyOf(size_t prop) const;
    bool IsLive(size_t prop) const { return live_.count(prop) != 0; }
    bool IsKnocked(size_t prop) const { return knocked_.count(prop) != 0; }
    size_t LiveCount() const { return live_.size(); }
    size_t KnockedCount() const { return knocked_.size(); }
    // Copies made from the templates so far (spares are used first).
    size_t CopiesMade() const { return copiesMade_; }
    int sweeps() const { return sweeps_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum Kind { kLamp, kHydrant, kKinds };
    struct Live {
        engine::Ref<engine::GameObject> copy;
        Kind kind;
    };

    engine::Routine LookRound();
    engine::GameObject* Take(Kind kind);
    engine::Ref<engine::GameObject>& TemplateOf(Kind kind);

    engine::Ref<packages::City> city_;
    engine::Ref<engine::GameObject> holder_;  // the copies' parent
    engine::RoutineHandle routine_;
    std::map<size_t, Live> live_;
    std::map<size_t, engine::Ref<engine::GameObject>> knocked_;
    std::array<std::vector<engine::Ref<engine::GameObject>>, kKinds> spares_;
    std::array<bool, kKinds> reported_{};  // a missing template, told once
    size_t copiesMade_ = 0;
    int sweeps_ = 0;
};

}  // namespace game
