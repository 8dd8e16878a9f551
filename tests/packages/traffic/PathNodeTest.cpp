/*
 * Checks that a path node enters its road's list when switched on, sorted by distance, and leaves
 * it when destroyed. A node that was given no road must turn up on none of the lists.
 */
#include "packages/traffic/PathNode.h"

#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "packages/traffic/TrafficTestSupport.h"

namespace {

using engine::GameObject;
using packages::PathNode;

class PathNodeTest : public traffic_test::TrafficFixture {};

TEST_F(PathNodeTest, RegistersWithItsCityWhileOnInOrderAlongItsRoad) {
    UseSquareTown();
    int cross = Lanes().graph().roads().FindRoad("Cross");
    std::vector<PathNode*> made;
    // Made out of order on purpose: 300, 100, 200 must be listed as 100, 200, 300, which is
    // made[1], made[2], made[0]. Each node gets its fields while switched off, so it registers
    // with its final road and distance.
    for (float along : {300.0f, 100.0f, 200.0f}) {
        GameObject* o = Make("Node", {});
        o->SetActive(false);
        auto* n = o->AddComponent<PathNode>();
        n->city = "Square";
        n->road = cross;
        n->along = along;
        o->SetActive(true);
        made.push_back(n);
    }
    const auto& list = Traffic().NodesOn(cross);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], made[1]);
    EXPECT_EQ(list[1], made[2]);
    EXPECT_EQ(list[2], made[0]);
    EXPECT_TRUE(made[0]->TwoWay());
    engine::Destroy(made[2]->gameObject());
    Steps(1);
    EXPECT_EQ(Traffic().NodesOn(cross).size(), 2u);
    // A node on no road is on no list.
    GameObject* loose = Make("Loose", {});
    loose->AddComponent<PathNode>();
    for (size_t r = 0; r < Lanes().graph().roads().roads().size(); ++r)
        for (PathNode* n : Traffic().NodesOn(static_cast<int>(r)))
            EXPECT_NE(n->gameObject(), loose);
}

}  // namespace
