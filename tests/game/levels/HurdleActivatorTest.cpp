/*
 * Writes small hurdle templates and a scene to go with them, loads it and looks at which variant
 * stands at each position after a run. With enough variants, each position must swap its
 * placeholder for a different one, in an order that varies with the seed. With too few, the
 * placeholders stay and the log says why.
 */
#include "game/levels/HurdleActivator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "support/CoreFixture.h"

namespace {

using engine::GameObject;

// A level with hurdle positions, each holding a placeholder, and hurdle
// variants as templates.
class HurdleActivatorTest : public coretest::CoreFixture {
protected:
    // Assembles the JSON as text, with a comma before each item but the first. Positions lie 10
    // apart along x, so Position1 is at x = 10, and the references are listed in the same order as
    // the children, which lets Placed be compared with the draws.
    void Build(int positions, int variants) {
        std::string hurdles, places, refs;
        for (int v = 0; v < variants; ++v) {
            std::string name = "Variant" + std::to_string(v);
            WriteTemplate("hurdles/" + name,
                          R"({"name": ")" + name + R"(", "position": [0, 0.5, 0.25]})");
            hurdles += std::string(v ? ", " : "") + R"({"template": "hurdles/)" + name + R"("})";
        }
        for (int p = 0; p < positions; ++p) {
            std::string name = "Position" + std::to_string(p);
            places += std::string(p ? ", " : "") + R"({"name": ")" + name + R"(", "position": [)" +
                      std::to_string(10 * p) + R"(, 0, 0], "children": [{"name": "Placeholder"}]})";
            refs += std::string(p ? ", " : "") + R"({"object": "Level/)" + name + R"("})";
        }
        WriteScene("Level", R"({"objects": [{"name": "Level", "components": [
            {"type": "HurdleActivator", "fields": {"AllHurdles": [)" +
                                hurdles + R"(], "HurdlePositions": [)" + refs +
                                R"(]}}], "children": [)" + places + "]}]}");
        Load("Level");
        // Looked up again on each Build, because the pointers from the previous round belong to
        // the scene that was loaded before.
        level = GameObject::Find("Level");
        activator = level->GetComponent<game::HurdleActivator>();
    }
    // The variant now standing at each position, in position order.
    std::vector<std::string> Placed() {
        std::vector<std::string> out;
        for (GameObject* p : level->transform().children()) {
            // Exactly one child means the placeholder was replaced; a variant added beside it
            // would make two.
            EXPECT_EQ(p->transform().childCount(), 1) << p->name;
            if (p->transform().childCount() > 0) out.push_back(p->transform().GetChild(0)->name);
        }
        return out;
    }
    GameObject* level = nullptr;
    game::HurdleActivator* activator = nullptr;
};

TEST_F(HurdleActivatorTest, ThreePositionsOfFiveVariantsGetThreeDifferentOnes) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Seeded before the scene is built, so any draw made while loading or running follows from
        // the seed.
        eng().random().Seed(seed);
        Build(3, 5);
        RunMarked(1);
        std::vector<std::string> placed = Placed();
        ASSERT_EQ(placed.size(), 3u);
        // A set drops duplicates, so a size of 3 proves the three names differ.
        EXPECT_EQ(std::set<std::string>(placed.begin(), placed.end()).size(), 3u);
        EXPECT_EQ(activator->totalToActivate, 3);
        EXPECT_EQ(activator->totalHurdleVarients, 5);
        // The variant's own local pose, under its position.
        GameObject* first = level->transform().GetChild(1)->transform().GetChild(0);
        // Position1 at (10, 0, 0) plus the variant's local (0, 0.5, 0.25) gives (10, 0.5, 0.25). A
        // variant left at its pose in world space would have x = 0.
        EXPECT_NEAR(first->transform().position().x, 10, 1e-4);
        EXPECT_NEAR(first->transform().position().y, 0.5, 1e-4);
        EXPECT_NEAR(first->transform().position().z, 0.25, 1e-4);
    }
}

TEST_F(HurdleActivatorTest, ThreePositionsOfThreeVariantsPlaceEachOnceInRandomOrder) {
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        eng().random().Seed(seed);
        Build(3, 3);
        RunMarked(1);
        std::vector<std::string> placed = Placed();
        EXPECT_EQ(std::set<std::string>(placed.begin(), placed.end()),
                  (std::set<std::string>{"Variant0", "Variant1", "Variant2"}));
        // The list holds the draws in order; the positions follow it.
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(placed[i], "Variant" + std::to_string(activator->uniqueRandomList[i]));
        orders.insert(placed);
    }
    // Three variants allow six orders; a draw that ignored the seed would leave just one in the
    // set.
    EXPECT_GT(orders.size(), 1u) << "always the same order";
}

TEST_F(HurdleActivatorTest, MorePositionsThanVariantsKeepThePlaceholdersAndSaySo) {
    // Two variants cannot fill three positions without a repeat, so nothing is placed, not even at
    // the first two.
    Build(3, 2);
    RunMarked(1);
    EXPECT_EQ(Placed(), (std::vector<std::string>{"Placeholder", "Placeholder", "Placeholder"}));
    EXPECT_TRUE(log_.Contains("3 positions but 2 hurdle variants"));
}

}  // namespace
