/*
 * Checks the meshes BuildingLooks::Add writes for a lone building, with no city around it. Each
 * test makes a CityBuilding, passes it with a number to Add on a CityMeshWriter, and reads
 * vertices and materials back after Finish(). One test holds the styles to distinct material lists
 * and to their plot at several yaws; the other compares one suburb house under two numbers.
 */
#include "packages/roads/BuildingLooks.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::Vector3;
using packages::BuildingLooks;
using packages::CityBuilding;
using packages::CityMeshWriter;

// The centre's height follows from the size so that the underside lands at y = 0.15: a 12 m
// building gets its centre at 6.15.
CityBuilding Make(const char* style, Vector3 size, float yaw) {
    CityBuilding b;
    b.style = style;
    b.box = {{40, 0.15f + size.y * 0.5f, -20}, size, yaw};
    return b;
}

TEST(BuildingLooksTest, EachStyleHasItsOwnMaterialsAndKeepsToItsPlot) {
    struct Case {
        const char* style;
        std::vector<std::string> materials;
    };
    const std::vector<Case> cases = {
        {"town", {"CityWall", "CityRoof", "Shopfront"}},
        {"offices", {"CityGlass", "CityConcrete", "CityRoof"}},
        {"harbour", {"CityShed", "CityRoofMetal", "CityDoor"}},
        {"suburb", {"CityWall", "CityRoofTiles", "CityDoor"}},
        {"industry", {"CityConcrete", "CityDoor", "CityShed"}},
    };
    // Lists differ by names or by order, and the final count must be five, so turning a building
    // must not change its list.
    std::set<std::vector<std::string>> looks;
    for (const Case& c : cases)
        for (float yaw : {0.0f, 90.0f, 17.0f}) {
            CityBuilding b = Make(c.style, {14, 12, 10}, yaw);
            CityMeshWriter w("b");
            BuildingLooks::Add(w, b, 12345);
            auto mesh = w.Finish();
            ASSERT_FALSE(mesh.empty()) << c.style;
            for (const auto& m : c.materials)
                EXPECT_NE(std::find(mesh.materials.begin(), mesh.materials.end(), m),
                          mesh.materials.end())
                    << c.style << " has no " << m;
            looks.insert(mesh.materials);
            // Within its plot: a roof's eaves or an awning may reach 2 m past the walls.
            packages::CityPlacement back{{}, -yaw};
            for (const auto& v : mesh.mesh->vertices) {
                // The centre comes off before the yaw is undone, so local.x and local.z compare
                // with half of 14 and 10 m.
                Vector3 local = back.Turn(v.position - Vector3{40, 0, -20});
                EXPECT_LE(std::fabs(local.x), 7 + 0.5f) << c.style;
                EXPECT_LE(std::fabs(local.z), 5 + 2.1f) << c.style;
                EXPECT_GE(v.position.y, 0.15f - 1e-4f) << c.style;
            }
        }
    EXPECT_EQ(looks.size(), cases.size()) << "two styles look the same";
}

TEST(BuildingLooksTest, HousesHavePitchedRoofsAndNeighboursDifferentColours) {
    CityMeshWriter a("a"), b("b");
    CityBuilding house = Make("suburb", {12, 9, 10}, 0);
    BuildingLooks::Add(a, house, 1);
    BuildingLooks::Add(b, house, 2);
    auto ma = a.Finish(), mb = b.Finish();
    // The ridge rises above the walls' tops, over the middle of the house.
    float ridge = 0, ridgeX = 0;
    for (const auto& v : ma.mesh->vertices)
        if (v.position.y > ridge) {
            ridge = v.position.y;
            ridgeX = v.position.x;
        }
    EXPECT_GT(ridge, 0.15f + 2.8f + 2.0f);
    // Half the 12 m width plus half a metre for an overhang.
    EXPECT_LT(std::fabs(ridgeX - 40), 6.5f);
    std::set<std::tuple<float, float, float>> ca, cb;
    for (const auto& v : ma.mesh->vertices) ca.insert({v.color.r, v.color.g, v.color.b});
    for (const auto& v : mb.mesh->vertices) cb.insert({v.color.r, v.color.g, v.color.b});
    EXPECT_NE(ca, cb);
}

}  // namespace
