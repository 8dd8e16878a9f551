/*
 * Lays path nodes over a whole test city and checks where they stand, how they are chained and who
 * can see them. Each test picks a city, lets a PathNodeGenerator lay its nodes, then reads them
 * back through the traffic city's per-road lists rather than from the generator. Those lists
 * follow the nodes' active state and stay sorted along the road, which the chain checks and the
 * switching test both lean on. Physics queries and a driven car then show that the nodes can be
 * found without being collided with.
 */
#include "packages/traffic/PathNodeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "packages/traffic/PathNode.h"
#include "packages/traffic/TrafficTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using packages::PathNode;
using packages::PathNodeGenerator;
using packages::Polyline;
using packages::TrafficSystem;
using packages::TrafficVehicleController;

class PathNodeGeneratorTest : public traffic_test::TrafficFixture {
protected:
    // The object is switched off before the component is added, so the generator already has its
    // city when SetActive(true) sets it going. Callers read the node count straight after this
    // returns, with no step in between.
    PathNodeGenerator* Lay(const std::string& city) {
        GameObject* o = Make("PathNodes", {});
        o->SetActive(false);
        auto* gen = o->AddComponent<PathNodeGenerator>();
        gen->city = city;
        o->SetActive(true);
        return gen;
    }
};

TEST_F(PathNodeGeneratorTest, LaysChainedNodesAlongEveryRoadOfTheCityClearOfTheJunctions) {
    UseCity();
    PathNodeGenerator* gen = Lay("City");
    ASSERT_GT(gen->nodeCount(), 600);
    const auto& roads = Lanes().graph().roads();
    int total = 0;
    for (size_t r = 0; r < roads.roads().size(); ++r) {
        const auto& road = roads.roads()[r];
        SCOPED_TRACE(road.name);
        const auto& nodes = Traffic().NodesOn(static_cast<int>(r));
        ASSERT_GE(nodes.size(), 10u);
        total += static_cast<int>(nodes.size());
        Polyline line = roads.RoadLine(static_cast<int>(r));
        for (size_t k = 0; k < nodes.size(); ++k) {
            const PathNode* n = nodes[k];
            const GameObject* o = n->gameObject();
            Vector3 p = o->transform().position();
            // On the road's centre line, a metre up, on the node layer, in a trigger sphere.
            EXPECT_NEAR(line.Project(p).distance, 0, 0.01f);
            // The stored distance has to agree with the actual position, because the order and
            // spacing checks below compare `along` values alone.
            EXPECT_NEAR(line.Project(p).along, n->along, 0.05f);
            EXPECT_NEAR(p.y, gen->height, 1e-4f);
            EXPECT_EQ(o->layer, TrafficSystem::kPathNodeLayer);
            EXPECT_TRUE(o->isStatic);  // laid once, never moved
            auto* sphere = o->GetComponent<engine::SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            EXPECT_TRUE(sphere->isTrigger());
            EXPECT_EQ(n->laneWidth, road.laneWidth);
            EXPECT_EQ(n->mode, road.OneWay() ? "OneWay" : "TwoWay");
            // Clear of every junction's surface by the margin.
            for (const auto& j : roads.junctions())
                EXPECT_GT(Polyline::FlatDistance(p, j.position), gen->margin);
            // Chained in the road's own direction.
            if (k + 1 < nodes.size()) {
                EXPECT_EQ(n->nextNode.Get(), nodes[k + 1]->gameObject());
                EXPECT_EQ(nodes[k + 1]->previousNode.Get(), o);
                EXPECT_LT(n->along, nodes[k + 1]->along);
                // A spacing apart at most, unless a junction lies between them.
                bool junction = false;
                // Segment starts are measured along the road like the nodes' own `along`, so a
                // start strictly between two neighbours marks a junction there. With nodes at 40
                // and 75 and a segment starting at 60, the gap of 35 is not held to the spacing;
                // without that start it would be.
                for (int seg : road.segments) {
                    float at = roads.segments()[static_cast<size_t>(seg)].startAt;
                    if (at > n->along && at < nodes[k + 1]->along) junction = true;
                }
                if (!junction) {
                    EXPECT_LE(nodes[k + 1]->along - n->along, gen->spacing + 1e-3f);
                }
            }
        }
        // Only the loop road closes its chain.
        bool loop = road.name == "RingRoad";
        // Comparing the link test with `loop` checks both cases in one line: the ring must join
        // its last node to its first, and every other road must not.
        EXPECT_EQ(nodes.back()->nextNode.Get() == nodes.front()->gameObject(), loop);
        EXPECT_EQ(nodes.front()->previousNode.Get() == nodes.back()->gameObject(), loop);
        if (!loop) {
            EXPECT_FALSE(nodes.back()->nextNode);
            EXPECT_FALSE(nodes.front()->previousNode);
        }
    }
    // Equal sums mean that no laid node is missing from the road lists and none is counted on two
    // roads.
    EXPECT_EQ(total, gen->nodeCount());
}

TEST_F(PathNodeGeneratorTest, NodesAreFoundOnTheirLayerAndCollideWithNothing) {
    UseSquareTown();
    Lay("Square");
    int avenue = Lanes().graph().roads().FindRoad("Avenue");
    Vector3 at = Traffic().NodesOn(avenue)[2]->gameObject()->transform().position();
    // The mask has just the node layer's bit set, so whatever comes back was found by layer.
    // Collide asks for triggers as well, which is needed because the nodes' spheres are triggers.
    auto found = engine::Physics::OverlapSphere(at, 30, 1 << TrafficSystem::kPathNodeLayer,
                                                engine::QueryTriggerInteraction::Collide);
    ASSERT_FALSE(found.empty());
    for (auto* c : found) EXPECT_NE(c->gameObject()->GetComponent<PathNode>(), nullptr);
    // A layer mask has 32 bits, so this covers each possible layer, the nodes' own included.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(TrafficSystem::kPathNodeLayer, layer));
    // A car driving through them sets off no trigger call.
    int lane = Lanes().RoadLanes(avenue, true).front();
    TrafficVehicleController* car = Car("Car", lane, 1);
    Record(car->gameObject());
    Steps(10 * 50);
    EXPECT_EQ(physics_test::ContactRecorder::Count("TriggerEnter"), 0);
}

TEST_F(PathNodeGeneratorTest, AnUnknownCityIsAClearErrorAndLaysNothing) {
    UseSquareTown();
    // The capture has to exist before Lay, since the error is logged while the generator is being
    // switched on.
    engine::LogCapture log;
    PathNodeGenerator* gen = Lay("Atlantis");
    EXPECT_EQ(gen->nodeCount(), 0);
    EXPECT_TRUE(log.Contains("no road graph for city Atlantis"));
}

TEST_F(PathNodeGeneratorTest, NodesSwitchedOffLeaveTheirRoadsList) {
    UseSquareTown();
    PathNodeGenerator* gen = Lay("Square");
    int avenue = Lanes().graph().roads().FindRoad("Avenue");
    size_t before = Traffic().NodesOn(avenue).size();
    ASSERT_GT(before, 2u);
    // The second node has a neighbour on either side, so putting it back at the end of the list
    // instead of in its place would fail the last check.
    PathNode* n = Traffic().NodesOn(avenue)[1];
    n->gameObject()->SetActive(false);
    EXPECT_EQ(Traffic().NodesOn(avenue).size(), before - 1);
    n->gameObject()->SetActive(true);
    EXPECT_EQ(Traffic().NodesOn(avenue).size(), before);
    EXPECT_EQ(Traffic().NodesOn(avenue)[1], n) << "kept in order along the road";
    (void)gen;
}

}  // namespace
