// The traffic the game ships: every car and the bike carry what the traffic
// system relies on, the kinds look different, and the rig wires itself.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/presentation/behaviours/DestroyFarObject.h"
#include "game/vehicle/AIContoller.h"
#include "game/vehicle/CreateAI.h"
#include "packages/traffic/PathNodeGenerator.h"
#include "packages/traffic/TrafficLanes.h"
#include "packages/traffic/TrafficSystem.h"
#include "packages/traffic/TrafficVehicleController.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Both loops over single vehicles below run on this list, so a template is checked only once it is
// named here. A name must appear once: a repeat would add a second identical look and leave the
// set of looks smaller than the list.
const std::vector<std::string> kCars = {
    "traffic/Hatchback",  "traffic/HatchbackRed", "traffic/Saloon",
    "traffic/SaloonTeal", "traffic/Van",          "traffic/Taxi",
    "traffic/PickUp",     "traffic/PoliceChaser", "traffic/Bike"};

class TrafficTemplatesTest : public testing_support::GameFixture {};

// A missing component ends the whole test, because its pointer is used straight afterwards, so the
// names after it go unchecked in that run. A wrong value is only recorded and the loop carries on.
TEST_F(TrafficTemplatesTest, EveryTrafficVehicleCarriesItsControllerColliderCleanUpAndWheels) {
    for (const std::string& name : kCars) {
        SCOPED_TRACE(name);
        GameObject& car = eng().templates().Get(name);
        EXPECT_EQ(car.tag, "Vehicle");
        auto* body = car.GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        auto* box = car.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        // It fits the box junction conflicts are worked out with.
        EXPECT_LE(box->size().z, packages::TrafficLanes::kBoxLength);
        EXPECT_LE(box->size().x, packages::TrafficLanes::kBoxWidth);
        // A box centred at half its height has its underside at y = 0 of the template: one 1.5
        // high needs its centre at 0.75, and 0.70 to 0.80 passes.
        EXPECT_NEAR(box->center().y, box->size().y / 2, 0.05f) << "it stands on the ground";
        auto* driver = car.GetComponent<packages::TrafficVehicleController>();
        ASSERT_NE(driver, nullptr);
        auto* far = car.GetComponent<game::DestroyFarObject>();
        ASSERT_NE(far, nullptr);
        // The reference must resolve to this template's own root, not to a child or another
        // template.
        EXPECT_EQ(far->myRoot.Get(), &car);
        EXPECT_EQ(far->clearDistance, 150);
        // Wheels that spin: by the distance driven, or by their own spinners.
        int wheels = 0;
        for (const auto& w : driver->wheels) {
            EXPECT_TRUE(w) << "a wheel reference that leads nowhere";
            ++wheels;
        }
        // The chaser starts in another state and on another layer than the rest, and its wheels
        // are checked for dead references but not counted.
        if (name == "traffic/PoliceChaser") {
            EXPECT_EQ(driver->status, packages::TrafficVehicleController::kChasing);
            EXPECT_EQ(car.layer, 0) << "other traffic must see it with their sensors";
            EXPECT_TRUE(far->isAuto);
        } else {
            // The bike takes this branch too, so the minimum has to suit a two-wheeler.
            EXPECT_GE(wheels, 2);
            EXPECT_EQ(car.layer, packages::TrafficSystem::kTrafficLayer);
            EXPECT_EQ(driver->status, packages::TrafficVehicleController::kDriving);
        }
    }
}

TEST_F(TrafficTemplatesTest, AtLeastSixKindsLookDifferent) {
    // A kind's look: its body shapes and their colours.
    std::set<std::string> looks;
    for (const std::string& name : kCars) {
        GameObject& car = eng().templates().Get(name);
        std::string look;
        for (auto* f : car.GetComponentsInChildren<engine::MeshFilter>(true)) {
            auto* r = f->gameObject()->GetComponent<engine::MeshRenderer>();
            // A part with no renderer or no material still counts, with an empty material name.
            auto m = r ? r->sharedMaterial() : nullptr;
            // A part "Body" with material "Red", 2 wide and 4 long, adds
            // "Body:Red:2.000000x4.000000;". Colour enters only by the material's name and height
            // is left out, so templates that differ in height alone count as the same look.
            look += f->gameObject()->name + ":" + (m ? m->name : "") + ":" +
                    std::to_string(f->size.x) + "x" + std::to_string(f->size.z) + ";";
        }
        looks.insert(look);
    }
    // Every template looks like no other: six kinds, the bike and two recoloured cars.
    EXPECT_EQ(looks.size(), kCars.size());
}

TEST_F(TrafficTemplatesTest, TheRigHasEightTemplatesASwitchedOffSpawnerAndThePathNodes) {
    GameObject& rig = eng().templates().Get("traffic/TrafficSystem");
    auto* ai = rig.transform().Find("AIController")->GetComponent<game::AIContoller>();
    auto* spawner = rig.transform().Find("Spawner")->GetComponent<game::CreateAI>();
    auto* nodes = rig.transform().Find("PathNodes")->GetComponent<packages::PathNodeGenerator>();
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(ai->maxVehicles, 8);
    ASSERT_EQ(ai->vehiclesPrefabs.size(), 8u);
    std::set<GameObject*> distinct;
    // Pointers are collected, so a template listed twice shrinks the set to seven even though the
    // list still holds eight.
    for (const auto& t : ai->vehiclesPrefabs) {
        ASSERT_TRUE(t);
        distinct.insert(t.Get());
        EXPECT_NE(t->GetComponent<packages::TrafficVehicleController>(), nullptr);
    }
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_FALSE(spawner->enabled()) << "the level scripts switch traffic on";
    EXPECT_EQ(spawner->AICScript.Get(), ai);
    // The mask has one bit per layer, so layer 3 would be 8. Equality also rejects a mask that
    // lets in further layers.
    EXPECT_EQ(spawner->nodeMask, 1 << packages::TrafficSystem::kPathNodeLayer);
    EXPECT_TRUE(spawner->followPlayer);
    // Strictly less, so that a band remains between the two radii.
    EXPECT_LT(spawner->vehInstMinRadius, spawner->vehicleInstantiateRaduis);
}

}  // namespace
