/*
 * Places walking loops on pavements near the player's vehicle, once, at Start. It first gathers
 * both sides of each road segment that is long enough and close enough, then draws from that pool
 * at random, works out a four-cornered ring for the drawn side and moves a fresh copy of the
 * template onto it. It needs a built city and a current vehicle by then; lacking either, or the
 * template, it does nothing and does not try again.
 */
#include "game/passengers/StreetLife.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "packages/roads/City.h"

namespace game {

namespace {

struct Stretch {
    int segment;
    bool right;  // the road's right-hand pavement (looking forward)
};

}  // namespace

void StreetLife::Start() {
    packages::City* city = packages::City::Instance();
    GameManager* gm = ReferenceManager::CurrentGameManager();
    engine::GameObject* vehicle = gm ? gm->CurrentVehicle.Get() : nullptr;
    if (!city || !city->built() || !vehicle || !LoopTemplate) return;
    const packages::RoadGraph& graph = city->graph();
    const engine::Vector3 centre = vehicle->transform().position();

    // Every pavement near the player long enough for a walk.
    std::vector<Stretch> near;
    for (size_t si = 0; si < graph.segments().size(); ++si) {
        const packages::RoadSegment& seg = graph.segments()[si];
        if (seg.centre.length() < 80) continue;
        // Distance is measured on the ground plane from the segment's midpoint, so height plays no
        // part and a long street that only passes close by with one end can fall outside.
        engine::Vector3 mid = seg.centre.PointAt(seg.centre.length() * 0.5f);
        if (engine::Vector3::Distance({mid.x, 0, mid.z}, {centre.x, 0, centre.z}) > Radius)
            continue;
        near.push_back({static_cast<int>(si), true});
        near.push_back({static_cast<int>(si), false});
    }
    engine::Random& random = engine::Engine::Current().random();
    // A drawn side leaves the pool, so no pavement gets two loops. A side rejected below still
    // uses up its turn, so fewer than Loops may be made.
    for (int k = 0; k < Loops && !near.empty(); ++k) {
        size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(near.size())));
        Stretch s = near[pick];
        near.erase(near.begin() + static_cast<std::ptrdiff_t>(pick));
        const packages::RoadSegment& seg = graph.segments()[s.segment];
        const packages::Road& road = graph.roads()[seg.road];
        // Clear of the junctions' corners at both ends.
        float from = graph.JunctionClearance(seg.from, s.segment) + 10;
        float to = seg.centre.length() - graph.JunctionClearance(seg.to, s.segment) - 10;
        if (to - from < 30) continue;
        float side = s.right ? 1.0f : -1.0f;
        float kerb = road.width() * 0.5f;
        // For a road 8 wide with a pavement of 3, the ring lies between 5 and 6.1 from the centre
        // line, negated for the left side.
        float nearKerb = side * (kerb + 1.0f), nearHouses = side * (kerb + road.pavement - 0.9f);
        const float y = packages::RoadGraph::kKerbHeight;
        // Ordered round the ring: out along the kerb, back along the houses.
        engine::Vector3 corners[4] = {
            seg.centre.OffsetPointAt(from, nearKerb), seg.centre.OffsetPointAt(to, nearKerb),
            seg.centre.OffsetPointAt(to, nearHouses), seg.centre.OffsetPointAt(from, nearHouses)};
        engine::GameObject* loop = engine::Instantiate(*LoopTemplate.Get(), gameObject());
        loop->name = "Pedestrians" + std::to_string(k);
        engine::GameObject* points = loop->transform().Find("Points");
        if (!points) {
            engine::Log::Error("StreetLife on '" + gameObject()->Path() +
                               "': the loop template has no Points");
            // Every copy comes from the same template, so further turns would fail alike.
            return;
        }
        const auto& kids = points->transform().children();
        for (size_t p = 0; p < kids.size() && p < 4; ++p)
            kids[p]->transform().SetPosition({corners[p].x, y, corners[p].z});
        // Each walker starts at the point before the first one it heads for.
        for (engine::GameObject* walker : loop->transform().children()) {
            if (walker == points) continue;
            // The loop's last child starts at the corner diagonally opposite the others, provided
            // it is a walker and not Points.
            size_t start = walker == loop->transform().children().back() ? 2 : 0;
            walker->transform().SetPosition({corners[start].x, y, corners[start].z});
        }
        ++made_;
    }
}

}  // namespace game

using game::StreetLife;

KERBSIDE_COMPONENT(StreetLife, "StreetLife") {
    type.Field("LoopTemplate", &StreetLife::LoopTemplate)
        .Field("Loops", &StreetLife::Loops)
        .Field("Radius", &StreetLife::Radius);
}
