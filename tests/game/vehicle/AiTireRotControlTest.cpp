/*
 * Builds a rig with two models of two tires and checks that activating the rig enables the tire
 * movers and that StopTireRot disables them.
 */
#include "game/vehicle/AiTireRotControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class AiTireRotControlTest : public testing_support::GameFixture {};

TEST_F(AiTireRotControlTest, SpinsEveryModelsWheelsWhileOnAndStopsThemOnRequest) {
    GameObject* rig = GameObject::Create("Rig");
    // Kept inactive until BusModels is filled, because the wheels are expected to spin as soon as
    // the rig is activated, with no frame in between.
    rig->SetActive(false);
    auto* control = rig->AddComponent<game::AiTireRotControl>();
    std::vector<packages::AutoMoveAndRotate*> tires;
    for (const char* model : {"BusA", "BusB"}) {
        auto* parts = GameObject::Create(model)->AddComponent<game::VehicleComponents>();
        for (int i = 0; i < 2; ++i) {
            auto* r = GameObject::Create("Tire", parts->gameObject())
                          ->AddComponent<packages::AutoMoveAndRotate>();
            // Starts disabled so that the later check proves the control enabled it.
            r->SetEnabled(false);
            parts->AllAITires.push_back(r);
            tires.push_back(r);
        }
        control->BusModels.push_back(parts);
    }
    // An empty slot in the list must be skipped on start and on stop.
    control->BusModels.push_back(nullptr);
    rig->SetActive(true);
    for (auto* t : tires) EXPECT_TRUE(t->enabled());
    control->StopTireRot();
    for (auto* t : tires) EXPECT_FALSE(t->enabled());
}

}  // namespace
