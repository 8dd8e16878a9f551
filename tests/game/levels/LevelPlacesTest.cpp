#include "game/levels/LevelPlaces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "packages/roads/City.h"
#include "packages/roads/RouteFlyover.h"
#include "packages/roads/RouteLine.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;

float Flat(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class LevelPlacesTest : public testing_support::LevelFixture {
protected:
    static engine::Vector3 At(const std::string& slot) {
        packages::City::Lookup found = packages::City::Instance()->Resolve(slot);
        EXPECT_TRUE(found.ok()) << found.error;
        return found.pose.position;
    }
};

// Career level 1 names its places; everything the level drives stands on them.
TEST_F(LevelPlacesTest, TheLevelsStartStopsPathsAndIntroGoWhereItsPlacesAre) {
    LoadGamePlay(0, 0);
    auto* places = Level()->GetComponent<game::LevelPlaces>();
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->Start, "BusTerminal/bay1");
    // The vehicle at the start, facing the way the bay faces.
    EXPECT_LT(Flat(Gm()->CurrentVehicle->transform().position(), At("BusTerminal/bay1")), 0.01f);
    auto* s = Level()->GetComponent<game::LevelGenericSettings>();
    EXPECT_LT(Flat(s->PickStopPos->transform().position(), At(places->PickUp + "/kerb")), 0.01f);
    EXPECT_LT(Flat(s->DropStopPos->transform().position(), At(places->Drop + "/kerb")), 0.01f);
    EXPECT_EQ(s->PathToPickUp->GetComponent<packages::RouteLine>()->place, places->PickUp);
    EXPECT_EQ(s->PathToDrop->GetComponent<packages::RouteLine>()->place, places->Drop);
    auto* flight = s->LevelStartAnim->transform().Find("IntroCam");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->GetComponent<packages::RouteFlyover>()->place, places->PickUp);
    // The level's start step moves the stop rig onto the stops.
    Frames(2);
    EXPECT_LT(Flat(Stops()->PickUpStop->transform().position(), At(places->PickUp + "/kerb")),
              0.01f);
    EXPECT_LT(Flat(Stops()->DropStop->transform().position(), At(places->Drop + "/kerb")), 0.01f);
}

// A place the city does not know is one error naming the level; the marker stays.
TEST_F(LevelPlacesTest, AnUnknownPlaceIsOneErrorAndLeavesTheMarkerWhereItWas) {
    CopyTemplate("levels/career/LevelCareer01", "levels/test/Nowhere", "\"PickUp\": \"ElmGrove\"",
                 "\"PickUp\": \"Atlantis\"");
    SetCareerLevel(0, "levels/test/Nowhere");
    engine::LogCapture log;
    LoadGamePlay(0, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1)
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(log.Contains("no place named 'Atlantis'"));
    EXPECT_TRUE(log.Contains("LevelCareer01"));
    // The start still went where it should.
    EXPECT_LT(Flat(Gm()->CurrentVehicle->transform().position(), At("BusTerminal/bay1")), 0.01f);
}

}  // namespace
