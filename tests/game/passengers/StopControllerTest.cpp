#include "game/passengers/StopController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "game/passengers/AINavMove.h"
#include "game/state/StaticVariables.h"
#include "support/StopSceneFixture.h"

namespace {

using game::StaticVariables;

class StopControllerTest : public testing_support::StopSceneFixture {};

TEST_F(StopControllerTest, SmokePickUp) {
    LoadStopScene(0, 0, 0);
    ASSERT_EQ(passengers().size(), 2u);
    BuildWalkways();
    ASSERT_TRUE(RunPickUp());
    EXPECT_TRUE(StaticVariables::AllPassengersSeated);
}

}  // namespace
namespace {
TEST_F(StopControllerTest, DebugDrive) {
    LoadStopScene(0, 0, 0);
    auto* v = vehicle();
    bool fired = DriveIntoPickUp();
    printf("fired %d pos %f %f %f now %f\n", fired, v->transform().position().x, v->transform().position().y, v->transform().position().z, Now());
}
}
