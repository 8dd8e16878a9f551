/*
 * Prints facts about the built city for a person to read and asserts nothing. One test lists what
 * surrounds a fixed point, two create a live city and print its box colliders and the hits of
 * downward rays, and the last lists buildings that stand far from their road.
 */
#include <gtest/gtest.h>
#include "support/CityFixture.h"
using namespace packages;
TEST(Scratch, What) {
    const auto& c = testing_support::GameCity();
    engine::Vector3 p{-500, 0, 552};
    // Samples thirteen points a metre apart, from x = -506 to -494, so a change in the printed
    // number shows where one region ends and the next begins.
    for (int dx = -6; dx <= 6; ++dx) std::printf("x %d region %d\n", dx, static_cast<int>(c.geometry.RegionAt({p.x + static_cast<float>(dx), 0, p.z})));
    // Measured to the building's centre, so a large building can reach close to the point and
    // still not be listed.
    for (auto& b : c.geometry.buildings) if (std::hypot(b.box.center.x - p.x, b.box.center.z - p.z) < 40) std::printf("bld %f %f size %f %f yaw %f\n", b.box.center.x, b.box.center.z, b.box.size.x, b.box.size.z, b.box.yaw);
    for (auto& b : c.geometry.props) if (std::hypot(b.position.x - p.x, b.position.z - p.z) < 20) std::printf("prop %s %f %f\n", b.kind.c_str(), b.position.x, b.position.z);
    // The furniture lists run parallel to the places, so index i gives both the pieces and the
    // name of the place they belong to.
    for (size_t i=0;i<c.places.size();++i) for (auto& f : c.geometry.furniture[i]) if (std::hypot(f.pose.position.x - p.x, f.pose.position.z - p.z) < 60) std::printf("furn %s %s %f %f\n", c.places[i].name.c_str(), f.name.c_str(), f.pose.position.x, f.pose.position.z);
}
#include "packages/roads/City.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "support/TempDir.h"
TEST(Scratch, Boxes) {
    // Declared before the engine so that the folder is still there while the engine shuts down.
    testing_support::TempDir d;
    engine::EngineConfig config; config.assetRoot = KERBSIDE_ASSET_DIR; config.dataDir = d.path();
    engine::Engine eng(config);
    auto* o = engine::GameObject::Create("City"); o->AddComponent<packages::City>();
    // Adding the City component builds the city at once, so the tile can be looked up by its scene
    // path straight away.
    auto* t = engine::GameObject::Find("City/Buildings/Tile1_6");
    for (auto* g : t->transform().children()) {
        std::printf("%s yaw %f\n", g->name.c_str(), g->transform().eulerAngles().y);
        for (auto* b : g->GetComponents<engine::BoxCollider>()) {
            // A box's centre is local to its object, so it is taken to world space before being
            // compared with the world point.
            auto w = g->transform().TransformPoint(b->center());
            if (std::hypot(w.x + 513.5f, w.z - 551.4f) < 30) std::printf("  box local %f %f world %f %f size %f %f\n", b->center().x, b->center().z, w.x, w.z, b->size().x, b->size().z);
        }
    }
}
#include "engine/physics/Physics.h"
TEST(Scratch, Ray) {
    testing_support::TempDir d;
    engine::EngineConfig config; config.assetRoot = KERBSIDE_ASSET_DIR; config.dataDir = d.path();
    engine::Engine eng(config);
    auto* o = engine::GameObject::Create("City"); o->AddComponent<packages::City>();
    auto* t = engine::GameObject::Find("City/Buildings/Tile1_6/Colliders0");
    int n = 0, in = 0;
    // IsInWorld adds one for each collider present in the physics world, so a total below n means
    // that some are missing from it. The centres are compared without a transform here, which
    // suits an object placed at the origin.
    for (auto* b : t->GetComponents<engine::BoxCollider>()) { ++n; in += b->IsInWorld(); 
      if (std::hypot(b->center().x + 513.5f, b->center().z - 551.4f) < 1) std::printf("c y %f size y %f\n", b->center().y, b->size().y); }
    std::printf("boxes %d in world %d\n", n, in);
    // Starts 50 m up and reaches down to -50, printing each hit on the way rather than just the
    // first, so stacked surfaces show up together.
    for (auto& h : engine::Physics::RaycastAll({-513.5f, 50, 551.4f}, {0,-1,0}, 100)) std::printf("hit %s y %f\n", h.collider->gameObject()->Path().c_str(), h.point.y);
    for (auto& h : engine::Physics::RaycastAll({-515.6f, 50, 528.0f}, {0,-1,0}, 100)) std::printf("hit2 %s y %f\n", h.collider->gameObject()->Path().c_str(), h.point.y);
}
#include "packages/roads/CityBuildings.h"
#include "packages/roads/CityOutlines.h"
TEST(Scratch, Far) {
    const auto& town = testing_support::SmallTown();
    auto plan = packages::CityOutlines::Build(town.graph, town.places);
    auto all = packages::CityBuildings::Place(town.graph, plan.blocks, {});
    for (auto& b : all) {
        // Distance from the building's centre to the road it was assigned to, which need not be
        // the road nearest to it.
        float toRoad = town.graph.RoadLine(b.road).Project(b.box.center).distance;
        if (toRoad > 40) std::printf("%s road %s centre %f %f size %f %f yaw %f dist %f\n", b.style.c_str(), town.graph.roads()[b.road].name.c_str(), b.box.center.x, b.box.center.z, b.box.size.x, b.box.size.z, b.box.yaw, toRoad);
    }
}
