/*
 * Walks the road graph of one city and turns each road into a doubly linked chain of path nodes.
 * TrafficSystem supplies the graph, and each segment is cut down to the stretch clear of its
 * junctions, then filled with evenly spaced nodes. Links are made per road once all its segments
 * are done, so they run across junctions. The whole set is switched on last, and
 * PathNode::OnEnable then files each node with the TrafficCity.
 */
#include "packages/traffic/PathNodeGenerator.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/traffic/PathNode.h"
#include "packages/traffic/TrafficSystem.h"

namespace packages {

using engine::GameObject;

void PathNodeGenerator::Awake() {
    TrafficCity* traffic = TrafficSystem::Current().City(city);
    if (!traffic) {
        engine::Log::Error("PathNodeGenerator on '" + gameObject()->Path() +
                           "': no road graph for city " + city + ", so no path nodes");
        return;
    }
    // This also keeps the division by `spacing` below away from zero and negative values.
    if (spacing < 1.0f) {
        engine::Log::Error("PathNodeGenerator on '" + gameObject()->Path() +
                           "': spacing must be at least 1 m, not " + std::to_string(spacing));
        return;
    }
    // Nodes only mark places to search for: they collide with nothing.
    for (int layer = 0; layer < 32; ++layer)
        engine::Physics::IgnoreLayerCollision(TrafficSystem::kPathNodeLayer, layer);

    const RoadGraph& roads = traffic->lanes().graph().roads();
    // Built switched off, so each node registers with its fields set.
    GameObject* holder = GameObject::Create("Nodes", gameObject());
    holder->SetActive(false);
    for (size_t r = 0; r < roads.roads().size(); ++r) {
        const Road& road = roads.roads()[r];
        std::vector<PathNode*> chain;
        for (int s : road.segments) {
            const RoadSegment& seg = roads.segments()[static_cast<size_t>(s)];
            // With a 100 m segment, clearances of 12 and 8 and a margin of 10, nodes lie from 22
            // to 82. A segment too short for that gets none, and the chain simply bridges it.
            float from = roads.JunctionClearance(seg.from, s) + margin;
            float to = seg.centre.length() - roads.JunctionClearance(seg.to, s) - margin;
            if (to < from) continue;
            // Spread evenly over the stretch, both ends included, no more
            // than `spacing` apart.
            int n = static_cast<int>(std::ceil((to - from) / spacing - 1e-4f)) + 1;
            float step = n > 1 ? (to - from) / static_cast<float>(n - 1) : 0;
            for (int k = 0; k < n; ++k) {
                float at = n > 1 ? from + step * static_cast<float>(k) : (from + to) / 2;
                GameObject* o =
                    GameObject::Create(road.name + " " + std::to_string(chain.size()), holder);
                o->layer = TrafficSystem::kPathNodeLayer;
                // Nodes never move: physics need not look for them having moved.
                o->isStatic = true;
                o->transform().SetPosition(seg.centre.PointAt(at) + engine::Vector3{0, height, 0});
                auto* sphere = o->AddComponent<engine::SphereCollider>();
                sphere->SetRadius(nodeRadius);
                sphere->SetIsTrigger(true);
                auto* node = o->AddComponent<PathNode>();
                node->city = city;
                // TrafficCity uses this index to pick the road's node list, so it must be the
                // position in roads().
                node->road = static_cast<int>(r);
                node->along = seg.startAt + at;
                node->laneWidth = road.laneWidth;
                node->mode = road.OneWay() ? PathNode::kOneWay : PathNode::kTwoWay;
                chain.push_back(node);
            }
        }
        // Written as k + 1 < size because size - 1 would wrap round for an empty chain.
        for (size_t k = 0; k + 1 < chain.size(); ++k) {
            chain[k]->nextNode = chain[k + 1]->gameObject();
            chain[k + 1]->previousNode = chain[k]->gameObject();
        }
        const auto& segs = road.segments;
        bool loop = !segs.empty() && roads.segments()[static_cast<size_t>(segs.front())].from ==
                                         roads.segments()[static_cast<size_t>(segs.back())].to;
        // With two nodes, closing the loop would make each both the previous and the next of the
        // other.
        if (loop && chain.size() > 2) {
            chain.back()->nextNode = chain.front()->gameObject();
            chain.front()->previousNode = chain.back()->gameObject();
        }
        count_ += static_cast<int>(chain.size());
    }
    holder->SetActive(true);
}

}  // namespace packages

using packages::PathNodeGenerator;

KERBSIDE_COMPONENT(PathNodeGenerator, "PathNodeGenerator") {
    type.Field("city", &PathNodeGenerator::city)
        .Field("spacing", &PathNodeGenerator::spacing)
        .Field("margin", &PathNodeGenerator::margin)
        .Field("height", &PathNodeGenerator::height)
        .Field("nodeRadius", &PathNodeGenerator::nodeRadius);
}
