/*
 * Checks that an object with a PlaceAnchor takes the position and heading of a named place in the
 * city. It does so for a scene loaded from file, for an object switched on once the city stands,
 * and for bad names, where the object stays put and one error is logged. Expected poses come from
 * the City's own Resolve, so no town coordinates are written here. The place has to be set before
 * the anchor first runs, so objects made in code stay inactive until then.
 */
#include "packages/roads/PlaceAnchor.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "packages/roads/City.h"
#include "support/CityFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using packages::City;
using packages::PlaceAnchor;

class PlaceAnchorTest : public testing_support::SmallTownFiles {
protected:
    // Headings are compared as directions, not angles, so a yaw of 350 and one of -10 count as
    // equal. A dot product above 0.9999 allows about 0.8 degrees of error.
    static void ExpectAt(GameObject* o, const packages::RoadPose& pose) {
        Vector3 p = o->transform().position();
        EXPECT_NEAR(p.x, pose.position.x, 1e-3f);
        EXPECT_NEAR(p.y, pose.position.y, 1e-3f);
        EXPECT_NEAR(p.z, pose.position.z, 1e-3f);
        Vector3 f = o->transform().forward();
        Vector3 want = packages::Polyline::DirectionOfYaw(pose.yaw);
        EXPECT_GT(f.x * want.x + f.z * want.z, 0.9999f);
    }
};

// The markers come before the city in the file: the city still stands
// first (it runs earlier), so they find their places when they first run.
TEST_F(PlaceAnchorTest, MarkersInTheSceneFindTheirPlacesWhateverTheirOrder) {
    WriteScene("Level", R"({"objects": [
      {"name": "Start", "position": [5, 5, 5], "components": [
        {"type": "PlaceAnchor", "fields": {"place": "Fuel/pump2"}}]},
      {"name": "StopMarker", "components": [
        {"type": "PlaceAnchor", "fields": {"place": "Stop"}}]},
      {"name": "City", "components": [{"type": "City", "fields": {"graph": "city/Small"}}]}
    ]})");
    WriteBuildList({"Level"});
    Load("Level");
    City* city = City::Instance();
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(city->built());
    ExpectAt(GameObject::Find("Start"), city->Resolve("Fuel/pump2").pose);
    // A place given without a slot, here "Stop", lands on that place's "park" slot.
    ExpectAt(GameObject::Find("StopMarker"), city->Resolve("Stop/park").pose);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PlaceAnchorTest, AnAnchorAddedLaterIsPlacedAtOnce) {
    MakeCity("City");
    GameObject* marker = GameObject::Create("Waiting");
    // If the object were active, the anchor could run on being added, before its place is known.
    marker->SetActive(false);
    marker->AddComponent<PlaceAnchor>()->place = "Stop/wait4";
    marker->SetActive(true);
    ExpectAt(marker, City::Instance()->Resolve("Stop/wait4").pose);
}

TEST_F(PlaceAnchorTest, AnUnknownPlaceOrNoCityIsOneErrorNamingTheObjectAndThePlace) {
    struct Case {
        const char* what;
        bool withCity;
        const char* place;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unknown place", true, "Nowhere/gate",
         "PlaceAnchor on 'Level/Marker': cannot place at 'Nowhere/gate': no place named 'Nowhere'"},
        {"unknown slot", true, "Fuel/pump7",
         "PlaceAnchor on 'Level/Marker': cannot place at 'Fuel/pump7': place 'Fuel' has no slot "
         "'pump7'"},
        {"no city", false, "Stop/park",
         "PlaceAnchor on 'Level/Marker': no city to find 'Stop/park' in"},
    };
    eng();
    for (const Case& c : cases) {
        GameObject* city = c.withCity ? MakeCity("City")->gameObject() : nullptr;
        // The parent is there for the message, which names the object by its path, 'Level/Marker'.
        GameObject* level = GameObject::Create("Level");
        GameObject* marker = GameObject::Create("Marker", level);
        marker->transform().SetPosition({1, 2, 3});
        marker->SetActive(false);
        marker->AddComponent<PlaceAnchor>()->place = c.place;
        int before = log_.Count(engine::LogLevel::Error);
        marker->SetActive(true);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), before + 1) << c.what;
        EXPECT_TRUE(log_.Contains(c.message)) << c.what << ": wanted \"" << c.message << "\"";
        EXPECT_EQ(marker->transform().position(), (Vector3{1, 2, 3})) << c.what << ": it moved";
        // Each case clears up after itself, so the last one really runs with no city left from the
        // cases before.
        eng().world().DestroyNow(*level);
        if (city) eng().world().DestroyNow(*city);
    }
}

}  // namespace
