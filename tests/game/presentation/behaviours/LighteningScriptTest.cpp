/*
 * Checks the jagged line that LighteningScript draws from its own object to a target, and the
 * texture tiles it steps through. The end points are fixed and the inner ones are scattered around
 * even spacing, within a bound that grows with the distance. Switching the object off also
 * disables the line.
 */
#include "game/presentation/behaviours/LighteningScript.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class LighteningScriptTest : public testing_support::GameFixture {
protected:
    // Builds a bolt from the origin to a rod 10 units above. The object stays off until target and
    // point count are set, so it starts with the final values.
    game::LighteningScript* Bolt(int points) {
        auto* to = engine::GameObject::Create("Rod");
        to->transform().SetPosition({0, 10, 0});
        auto* go = engine::GameObject::Create("Bolt");
        go->SetActive(false);
        auto* l = go->AddComponent<game::LighteningScript>();
        l->target = to;
        l->points = points;
        l->pointsDisplacement = 0.5f;
        go->SetActive(true);
        return l;
    }
};

TEST_F(LighteningScriptTest, TwoPointsDrawAStraightLine) {
    // Two points are just the two ends; with no inner points nothing is scattered, so exact
    // comparison works.
    auto* l = Bolt(2);
    Frames(2);
    auto* line = l->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->positions[0], engine::Vector3(0, 0, 0));
    EXPECT_EQ(line->positions[1], engine::Vector3(0, 10, 0));
}

TEST_F(LighteningScriptTest, InnerPointsStayWithinTheDisplacementAndTilesCycle) {
    auto* l = Bolt(5);
    ASSERT_EQ(l->offsets().size(), 16u);  // 2 x 8 sheet
    EXPECT_EQ(l->offsets()[3].x, 0.5f);
    auto* line = l->GetComponent<engine::LineRenderer>();
    // Length 10 times displacement 0.5 over 5 points gives 1 unit of play on each side.
    const float d = 10.0f * 0.5f / 5.0f;  // distance-based
    for (int k = 0; k < 5; ++k) {
        Seconds(0.1f);
        for (int i = 1; i < 4; ++i) {
            engine::Vector3 p = line->positions[static_cast<size_t>(i)];
            EXPECT_LE(std::fabs(p.x), d + 1e-4f);
            // Five points leave four gaps of 2.5, so the inner ones centre on 2.5, 5 and 7.5. The
            // repeated waits sample several shapes of the bolt.
            EXPECT_LE(std::fabs(p.y - 2.5f * static_cast<float>(i)), d + 1e-4f);
            EXPECT_EQ(p.z, 0.0f);
        }
    }
    EXPECT_GT(l->index(), 0);
    l->gameObject()->SetActive(false);
    EXPECT_FALSE(line->enabled());
}

}  // namespace
