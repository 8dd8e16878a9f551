#include "packages/roads/RouteFlyover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/levels/LevelGenericSettings.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class RouteFlyoverTest : public testing_support::GameFixture {};

// Career level 1's intro: the camera starts low behind the bus, climbs over
// the middle of the way and comes down over the pick-up stop, looking at it.
TEST_F(RouteFlyoverTest, TheIntroFliesTheRouteFromTheBusToThePickUp) {
    LoadGamePlay(0, 0);
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    auto* s = gm->CurrentLevel->GetComponent<game::LevelGenericSettings>();
    engine::GameObject* cam = s->LevelStartAnim->transform().Find("IntroCam");
    ASSERT_NE(cam, nullptr);
    auto* fly = cam->GetComponent<packages::RouteFlyover>();
    ASSERT_NE(fly, nullptr);
    ASSERT_TRUE(fly->route().found) << fly->route().error;
    Vector3 bus = gm->CurrentVehicle->transform().position();
    Vector3 end = fly->route().end.position;

    EXPECT_LT(Flat(cam->transform().position(), bus), fly->behind + 1);
    EXPECT_LT(cam->transform().position().y, fly->startHeight + 1);
    float highest = 0;
    while (fly->elapsed() < fly->duration * 0.99f) {
        Frames(1);
        highest = std::max(highest, cam->transform().position().y);
    }
    EXPECT_GT(highest, fly->topHeight * 0.9f);
    Vector3 at = cam->transform().position();
    EXPECT_LT(Flat(at, end), fly->behind + 2);
    EXPECT_NEAR(at.y, fly->endHeight, 2.0f);
    // Looking at the stop: its direction and the camera's forward agree.
    Vector3 toStop = (end - at).Normalized();
    EXPECT_GT(Vector3::Dot(cam->transform().forward(), toStop), 0.95f);
}

}  // namespace
