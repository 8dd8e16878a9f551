#include "game/passengers/LevelPassengerActivator.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/passengers/StopController.h"
#include "support/LevelFixture.h"
#include "support/TestComponents.h"

namespace {

using engine::GameObject;

class LevelPassengerActivatorTest : public testing_support::LevelFixture {};

TEST_F(LevelPassengerActivatorTest, ShowsEveryPassengerOfTheStopController) {
    LoadGamePlay(0, 1);  // Career level 2 carries one
    auto* activator = Level()->GetComponent<game::LevelPassengerActivator>();
    ASSERT_NE(activator, nullptr);
    for (int i = 0; i < 3; ++i) {
        GameObject* p = GameObject::Create("Passenger" + std::to_string(i));
        Stops()->RickshawPassengers.push_back(p->AddComponent<coretest::TestRecorder>());
        p->SetActive(false);
    }
    activator->ActivateLevelPassengers();
    for (auto& p : Stops()->RickshawPassengers) EXPECT_TRUE(p->gameObject()->activeSelf());
}

}  // namespace
