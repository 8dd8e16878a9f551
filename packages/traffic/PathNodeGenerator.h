#pragma once
#include <string>

#include "engine/object/Component.h"

namespace packages {

// Lays path nodes along the centre line of every road of a city when it
// first runs: one every `spacing` metres on each stretch between two
// junctions, keeping `margin` metres clear of the stop lines, each `height`
// above the road on the path-node layer with a trigger sphere of
// `nodeRadius`. Nodes follow the road's own direction: a node's next node is
// the one farther along the road, across junctions too (the ring road's
// nodes close into a loop). They are made under a child "Nodes".
class PathNodeGenerator : public engine::Component {
public:
    std::string city = "City";
    float spacing = 25.0f;
    float margin = 10.0f;
    float height = 1.0f;
    float nodeRadius = 1.0f;

    // How many nodes it laid (0 before it ran or when the city cannot be read).
    int nodeCount() const { return count_; }

protected:
    void Awake() override;

private:
    int count_ = 0;
};

}  // namespace packages
