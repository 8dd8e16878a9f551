/*
 * Covers the parts a vehicle carries: first that one call switches a whole list of wheel rotators,
 * then that the vehicles in the table are created with their references, rotators, glass panes and
 * brake input in the expected starting state. The second test loads gameplay once per row and
 * inspects the vehicle the game manager holds, so it checks the vehicle data as well as the code.
 */
#include "game/vehicle/VehicleComponents.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/vehicle/GlassMatChanger.h"
#include "game/vehicle/VehicleBrakeFailInput.h"
#include "game/vehicle/VehicleSteeringScheme.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "support/GameFixture.h"

namespace {

class VehicleComponentsTest : public testing_support::GameFixture {};

TEST_F(VehicleComponentsTest, SetTireRotationSwitchesEveryRotator) {
    auto* parts = engine::GameObject::Create("Bus")->AddComponent<game::VehicleComponents>();
    std::vector<packages::AutoMoveAndRotate*> tires;
    for (const char* name : {"WheelLeft", "WheelRight"}) {
        auto* r = engine::GameObject::Create(name, parts->gameObject())
                      ->AddComponent<packages::AutoMoveAndRotate>();
        tires.push_back(r);
        parts->AllAITires.push_back(r);
    }
    // SetTireRotation has to step over the empty entry and still reach the rotators.
    parts->AllAITires.push_back(nullptr);  // a wheel the model lacks
    // This order shows a change in both directions, off to on and on to off.
    for (bool state : {false, true, false}) {
        parts->SetTireRotation(state);
        for (auto* r : tires) EXPECT_EQ(r->enabled(), state);
    }
}

// Every vehicle the game can create carries what the other systems read off it.
TEST_F(VehicleComponentsTest, EveryGameVehicleCarriesItsParts) {
    // The first two fields choose what LoadGamePlay creates; the rest is what must be found on it.
    // The three-wheeler differs from the buses in wheels, glass and brake input.
    struct Case {
        int mode, vehicle;
        const char* name;
        size_t wheels, glasses;
        bool brakeFailure;
    } cases[] = {{0, 0, "CityBus", 4, 5, true},
                 {0, 1, "Coach", 4, 5, true},
                 {0, 2, "SchoolBus", 4, 5, true},
                 {4, 0, "DeliveryTukTuk", 3, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGamePlay(c.mode, 0, c.vehicle);
        engine::GameObject* v =
            game::ReferenceManager::Instance()->GameManager->CurrentVehicle.Get();
        ASSERT_NE(v, nullptr);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test, and the created name may carry a suffix.
        EXPECT_EQ(v->name.rfind(c.name, 0), 0u) << v->name;
        auto* parts = v->GetComponent<game::VehicleComponents>();
        ASSERT_NE(parts, nullptr);
        EXPECT_NE(v->GetComponent<game::VehicleSteeringScheme>(), nullptr);
        // The start smoke waits hidden for the engine.
        ASSERT_TRUE(parts->StartSmokeParticles);
        EXPECT_FALSE(parts->StartSmokeParticles->activeSelf());
        EXPECT_NE(parts->StartSmokeParticles->GetComponent<engine::ParticleSystem>(), nullptr);
        // Both fields lead to one object: the first holds the object itself, to show or hide it,
        // the second a component on it.
        EXPECT_EQ(parts->SmokeParticles->gameObject(), parts->StartSmokeParticles.Get());
        // The references point into this copy of the vehicle, not its template.
        for (const auto* ref :
             {&parts->StartSmokeParticles, &parts->FuelTankOpening, &parts->PoliceAlertObject,
              &parts->PoliceManCamTarget, &parts->FailCamTarget, &parts->ParkFinishParticlePos}) {
            ASSERT_TRUE(*ref);
            // Asks for a direct child of this vehicle; a reference still pointing into the
            // template would have another parent.
            EXPECT_EQ((*ref)->transform().parent(), v) << (*ref)->name;
        }
        EXPECT_LT(parts->TowAnchor_Z, 0.0f);  // at the back
        // One rotator per wheel model, resting until a path mover drives the vehicle.
        ASSERT_EQ(parts->AllAITires.size(), c.wheels);
        for (const auto& tire : parts->AllAITires) {
            ASSERT_TRUE(tire);
            EXPECT_FALSE(tire->enabled());
            // Looser than the parent check above, since a wheel may sit deeper in the hierarchy.
            EXPECT_TRUE(tire->gameObject()->transform().IsChildOf(*v));
            EXPECT_EQ(tire->gameObject()->name.rfind("Wheel", 0), 0u);
        }
        // The brake-failure input waits switched off on every bus.
        auto* brakes = v->GetComponent<game::VehicleBrakeFailInput>();
        // Checked both ways: the input must be on the buses and must be absent from the tuk-tuk.
        EXPECT_EQ(brakes != nullptr, c.brakeFailure);
        if (brakes) {
            EXPECT_FALSE(brakes->enabled());
        }
        // Every glass pane swaps its own material, and starts with the outside look.
        Frames(1);
        // The argument includes panes on switched-off objects, so hidden ones count towards the
        // expected number too.
        auto glasses = v->GetComponentsInChildren<game::GlassMatChanger>(true);
        EXPECT_EQ(glasses.size(), c.glasses);
        for (auto* glass : glasses) {
            SCOPED_TRACE(glass->gameObject()->name);
            ASSERT_TRUE(glass->Glass_Mesh);
            EXPECT_EQ(glass->Glass_Mesh->gameObject(), glass->gameObject());
            EXPECT_EQ(glass->Glass_Mesh->sharedMaterial(), glass->Glass_Outside);
            ASSERT_TRUE(glass->Glass_Inside);
            EXPECT_TRUE(glass->Glass_Inside->isTransparent());
            // The panes are switched one at a time, and each later pane is still checked for its
            // outside material first. A call that changed a neighbour's mesh would therefore fail
            // in the next round.
            glass->ChangeGlassTo_Inside();
            EXPECT_EQ(glass->Glass_Mesh->sharedMaterial(), glass->Glass_Inside);
        }
    }
}

}  // namespace
