#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

class TrafficCity;

// A point on a road's centre line where the traffic spawner may place a
// car, chained to its neighbours along the road. It sits on a small trigger
// sphere on the path-node layer, so an overlap search on that layer finds
// it. `mode` is "TwoWay" on a road with lanes both ways and "OneWay"
// otherwise; `road` and `along` say where it is in the city's road graph.
class PathNode : public engine::Component {
public:
    static constexpr const char* kTwoWay = "TwoWay";
    static constexpr const char* kOneWay = "OneWay";

    engine::Ref<engine::GameObject> previousNode, nextNode;
    float laneWidth = 3.5f;
    std::string mode = kTwoWay;
    std::string city = "City";
    int road = -1;
    float along = 0;  // metres from the road's first junction

    bool TwoWay() const { return mode == kTwoWay; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TrafficCity* registered_ = nullptr;
};

}  // namespace packages
