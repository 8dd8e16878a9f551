#include "packages/roads/PlaceModels.h"

#include <gtest/gtest.h>

#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityBox;
using packages::CityFurniture;
using packages::PlaceFurniture;
using packages::PlaceLayout;
using packages::PlaceModels;

// One place holding the given furniture, built.
std::vector<CityFurniture> Build(std::vector<PlaceFurniture> furniture) {
    PlaceLayout p;
    p.name = "Test";
    p.furniture = std::move(furniture);
    return PlaceModels::Build({p}).front();
}

// Whether a box reaches into the strip |x - x0| < half (in the furniture's frame).
bool InStrip(const CityBox& b, float x0, float half) {
    float bx = b.size.x * 0.5f;
    return b.center.x + bx > x0 - half && b.center.x - bx < x0 + half;
}

TEST(PlaceModelsTest, TheGarageIsTwoWallsAndARoofOpenAtBothEnds) {
    CityFurniture g = Build({{"garage", {}, {9, 6, 18}}}).front();
    EXPECT_EQ(g.name, "Garage");
    ASSERT_EQ(g.colliders.size(), 3u);
    int walls = 0, roofs = 0;
    for (const CityBox& c : g.colliders) {
        // Nothing across the lane below the roof: a 2.6 m wide bus drives through.
        if (c.center.y - c.size.y * 0.5f < 4.5f) {
            EXPECT_FALSE(InStrip(c, 0, 1.3f + 0.5f));
            ++walls;
        } else {
            EXPECT_GT(c.center.y - c.size.y * 0.5f, 5.5f);
            ++roofs;
        }
        // Nothing beyond the ends either.
        EXPECT_LE(c.center.z + c.size.z * 0.5f, 9.3f);
    }
    EXPECT_EQ(walls, 2);
    EXPECT_EQ(roofs, 1);
}

TEST(PlaceModelsTest, TheCanopyStandsOnPillarsClearOfTheLaneAndThePumps) {
    auto fuel = Build({{"pump", {}, {1.2f, 1.8f, 3}},
                       {"pump", {}, {1.2f, 1.8f, 3}},
                       {"canopy", {}, {11, 5.6f, 40}}});
    ASSERT_EQ(fuel.size(), 3u);
    EXPECT_EQ(fuel[0].name, "Pump1");
    EXPECT_EQ(fuel[1].name, "Pump2");
    EXPECT_EQ(fuel[2].name, "Canopy");
    // Equal pumps share one mesh, so they are drawn as one batch.
    EXPECT_EQ(fuel[0].parts[0].mesh.mesh, fuel[1].parts[0].mesh.mesh);
    const CityFurniture& canopy = fuel[2];
    ASSERT_EQ(canopy.colliders.size(), 4u);
    for (const CityBox& c : canopy.colliders) {
        EXPECT_LE(c.size.x, 0.5f);
        EXPECT_LE(c.center.y + c.size.y * 0.5f, 5.6f);
        // The lane runs 1.4 m to the road side of the middle, the pumps 1.4 m the other way.
        EXPECT_FALSE(InStrip(c, -1.4f, 1.3f + 0.5f));
        EXPECT_FALSE(InStrip(c, 1.4f, 0.8f));
    }
}

TEST(PlaceModelsTest, TheBarriersBoomIsRaisedWithoutACollider) {
    CityFurniture b = Build({{"barrier", {{0, 0, 0}, 30}, {7, 1.1f, 0.3f}}}).front();
    EXPECT_FLOAT_EQ(b.pose.yaw, 210) << "turned so the post stands on the kerb side";
    const packages::CityFurniturePart* boom = nullptr;
    for (const auto& p : b.parts)
        if (p.name == "Boom") boom = &p;
    ASSERT_NE(boom, nullptr);
    EXPECT_FLOAT_EQ(boom->euler.z, 80);
    // The boom's arm runs along its own +x from the post, across the lanes.
    EXPECT_NEAR(boom->mesh.mesh->boundsMin().x, 0, 1e-4f);
    EXPECT_NEAR(boom->mesh.mesh->boundsMax().x, 7.2f, 1e-4f);
    ASSERT_EQ(b.colliders.size(), 1u);
    EXPECT_FALSE(InStrip(b.colliders[0], 0, 3.5f)) << "the post stands beside the lanes";
}

TEST(PlaceModelsTest, EveryKindHasALookAndSomethingSolid) {
    for (const char* what : {"shelter", "sign", "pump", "canopy", "shop", "garage", "terminal",
                             "booth", "barrier", "stall", "warehouse"}) {
        CityFurniture f = Build({{what, {}, {4, 3, 4}}}).front();
        ASSERT_FALSE(f.parts.empty()) << what;
        for (const auto& p : f.parts) EXPECT_FALSE(p.mesh.empty()) << what << " " << p.name;
        EXPECT_FALSE(f.colliders.empty()) << what;
        for (const CityBox& c : f.colliders)
            EXPECT_GE(c.center.y - c.size.y * 0.5f, -1e-4f) << what;
    }
    // The town's own places: every piece of furniture is built.
    const auto& town = testing_support::SmallTown();
    ASSERT_EQ(town.geometry.furniture.size(), town.places.size());
    for (size_t i = 0; i < town.places.size(); ++i)
        EXPECT_EQ(town.geometry.furniture[i].size(), town.places[i].furniture.size());
}

}  // namespace
