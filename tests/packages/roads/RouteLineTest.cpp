/*
 * Checks the line of chevrons painted on the road from a vehicle to a named place. The fixture
 * installs a small town under the name "Square" and puts a tagged bus in it; each test then
 * switches on a RouteLine, which plans a route and builds a mesh from it. The version number,
 * which goes up by one with each plan, shows when it planned again. Time moves only when a test
 * runs frames, so results read straight after a call were made within that call.
 */
#include "packages/roads/RouteLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "packages/roads/RouteNetwork.h"
#include "support/CoreFixture.h"
#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::RouteLine;

class RouteLineTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The town has to be installed before a line is switched on, since lines look it up by
        // this name.
        eng().Subsystem<packages::RouteNetwork>().Install("Square", testcity::SquareTown());
        bus_ = engine::GameObject::Create("Bus");
        // A line with no vehicle of its own finds the bus by this tag.
        bus_->tag = "Player";
        bus_->transform().SetPosition({5.25f, 0, -120});
    }
    // A path indicator placed somewhere odd: its mesh must still lie on the road.
    RouteLine* MakeLine(const std::string& place, bool on = true) {
        engine::GameObject* o = engine::GameObject::Create("PathToDrop");
        o->transform().SetPosition({30, 4, -10});
        o->transform().SetEulerAngles({0, 35, 0});
        // City and place have to be filled in before the line first runs, or it would plan with
        // neither.
        o->SetActive(false);
        auto* line = o->AddComponent<RouteLine>();
        line->city = "Square";
        line->place = place;
        o->SetActive(on);
        return line;
    }
    // Runs 50 frames to the second. Rounding matters: 0.6 s has to give 30 frames even if the
    // product comes out slightly below 30.
    void Seconds(float s) { eng().RunFrames(static_cast<int>(std::lround(s * 50)), 0.02f); }

    engine::GameObject* bus_ = nullptr;
};

TEST_F(RouteLineTest, PaintsChevronsAlongTheRouteJustAboveTheRoad) {
    RouteLine* line = MakeLine("EastStop");
    ASSERT_TRUE(line->hasRoute()) << line->route().error;
    const packages::Route& route = line->route();
    // The last metre of the route is left out, and what remains is divided by the spacing, rounded
    // down. A route of 100 m with a spacing of 4 would give 99 / 4, so 24 chevrons.
    EXPECT_EQ(line->chevronCount(), static_cast<int>((route.length - 1) / line->spacing));
    auto* filter = line->gameObject()->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(line->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
    engine::MeshRef mesh = filter->mesh();
    // Each chevron has eight vertices of its own.
    ASSERT_EQ(mesh->vertices.size(), static_cast<size_t>(line->chevronCount()) * 8);
    engine::Transform& t = line->gameObject()->transform();
    for (const auto& v : mesh->vertices) {
        // Vertices are stored relative to the object, which is raised by 4 and turned by 35
        // degrees. Only in world space can they be compared with the road.
        Vector3 world = t.TransformPoint(v.position);
        EXPECT_NEAR(world.y, line->height, 1e-3f);
        EXPECT_LT(route.line.Project(world).distance, line->chevronSize * 0.6f);
    }
    // Every triangle faces up, so the road's viewer sees it.
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        Vector3 a = t.TransformPoint(mesh->vertices[mesh->indices[i]].position);
        Vector3 b = t.TransformPoint(mesh->vertices[mesh->indices[i + 1]].position);
        Vector3 c = t.TransformPoint(mesh->vertices[mesh->indices[i + 2]].position);
        // The order of the three corners decides which side is seen, and an upward cross product
        // means the upper one.
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
    }
}

TEST_F(RouteLineTest, PlansAgainEveryFewSecondsAndAtOnceWhenTheVehicleLeavesTheRoute) {
    RouteLine* line = MakeLine("EastStop");
    uint64_t first = line->version();
    Seconds(line->replanSeconds - 0.5f);
    EXPECT_EQ(line->version(), first);
    // Together the two waits reach 0.1 s past the planning interval, enough for exactly one more
    // plan.
    Seconds(0.6f);
    EXPECT_EQ(line->version(), first + 1);
    // Straight on over the junction instead of turning: off the route.
    bus_->transform().SetPosition({5.25f, 0, 60});
    // The last plan is only about 0.7 s old by the end of this wait, so the new one comes from
    // leaving the route, not from the interval.
    Seconds(0.6f);
    EXPECT_EQ(line->version(), first + 2);
    ASSERT_TRUE(line->hasRoute());
    EXPECT_LT(line->route().line.Project(bus_->transform().position()).distance, 0.5f);
    EXPECT_EQ(line->route().roads.front(), "Avenue");
    EXPECT_EQ(line->route().roads.back(), "Cross");
}

TEST_F(RouteLineTest, WithNoRouteItDrawsNothingAndSaysSoOnce) {
    // The capture has to start before the line is made, because the first failed plan happens as
    // it is switched on.
    engine::LogCapture log;
    RouteLine* line = MakeLine("Nowhere");
    // Long enough for several more failed plans, none of which may log the message again.
    Seconds(3 * line->replanSeconds);
    EXPECT_FALSE(line->hasRoute());
    EXPECT_EQ(line->chevronCount(), 0);
    EXPECT_TRUE(line->gameObject()->GetComponent<engine::MeshFilter>()->mesh()->indices.empty());
    int said = 0;
    for (const auto& l : log.Lines())
        if (l.text.find("route line 'PathToDrop': no place named 'Nowhere'") != std::string::npos)
            ++said;
    EXPECT_EQ(said, 1);
    // No frames run after this, so setting the place has to plan by itself.
    line->SetPlace("EastStop");
    EXPECT_TRUE(line->hasRoute());
    EXPECT_GT(line->chevronCount(), 10);
}

TEST_F(RouteLineTest, FollowsAGivenVehicleOrElseThePlayer) {
    engine::GameObject* other = engine::GameObject::Create("Coach");
    other->transform().SetPosition({-100, 0, 1.75f});
    other->transform().SetEulerAngles({0, -90, 0});  // westbound on Cross
    RouteLine* line = MakeLine("WestStop", false);
    line->vehicle = other;
    line->gameObject()->SetActive(true);
    ASSERT_TRUE(line->hasRoute()) << line->route().error;
    EXPECT_LT(line->route().length, 5.0f);  // the coach stands at the stop already
    line->vehicle = nullptr;
    // The new vehicle is taken up by planning again, here by hand instead of waiting for the
    // interval.
    line->Replan();
    ASSERT_TRUE(line->hasRoute());
    EXPECT_GT(line->route().length, 150.0f);  // from the bus
}

TEST_F(RouteLineTest, TheLineSwitchedOnLastIsTheActiveOne) {
    RouteLine* pickUp = MakeLine("EastStop");
    RouteLine* drop = MakeLine("WestStop");
    EXPECT_EQ(RouteLine::Active(), drop);
    // When the active line goes off, the one switched on before it takes over again. Disabling the
    // component counts the same as switching off its object.
    drop->gameObject()->SetActive(false);
    EXPECT_EQ(RouteLine::Active(), pickUp);
    pickUp->SetEnabled(false);
    EXPECT_EQ(RouteLine::Active(), nullptr);
}

}  // namespace
