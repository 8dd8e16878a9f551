#include "packages/traffic/PathNode.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/traffic/TrafficSystem.h"

namespace packages {

void PathNode::OnEnable() {
    // Cars passing by look up the nodes of their road to say where they are.
    if (road < 0) return;
    registered_ = TrafficSystem::Current().City(city);
    if (registered_) registered_->AddNode(this);
}

void PathNode::OnDisable() {
    if (registered_) registered_->RemoveNode(this);
    registered_ = nullptr;
}

}  // namespace packages

using packages::PathNode;

KERBSIDE_COMPONENT(PathNode, "PathNode") {
    type.Field("previousNode", &PathNode::previousNode)
        .Field("nextNode", &PathNode::nextNode)
        .Field("laneWidth", &PathNode::laneWidth)
        .Field("mode", &PathNode::mode)
        .Field("city", &PathNode::city)
        .Field("road", &PathNode::road)
        .Field("along", &PathNode::along);
}
