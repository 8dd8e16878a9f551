/*
 * Checks that a component declared in scene JSON arrives with its plain values, its material and
 * its object references filled in, by writing a scene, loading it and reading the component back.
 */
#include "game/vehicle/DeliveryRickshawProperties.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/CoreFixture.h"

namespace {

class DeliveryRickshawPropertiesTest : public coretest::CoreFixture {};

// The garage's skin switcher reads these from the vehicle's data.
TEST_F(DeliveryRickshawPropertiesTest, AVariantIsReadFromSceneData) {
    // Both fuel references are paths from the scene root, and they name objects listed after the
    // component that uses them, so they can only resolve once the whole hierarchy is known.
    WriteScene("Garage", R"({"objects": [
      {"name": "TukTuk", "children": [
        {"name": "Blue", "components": [{"type": "DeliveryRickshawProperties", "fields": {
          "Name": "Blue", "Index": 2, "SkinMaterial": {"color": "#2060c0"}, "MaxSpeed": 48.5,
          "FuelTank": {"object": "TukTuk/Tank"}, "FuelTankOpening": {"object": "TukTuk/Tank/Cap"}}}]},
        {"name": "Tank", "children": [{"name": "Cap"}]}
      ]}]})");
    WriteBuildList({"Garage"});
    Load("Garage");
    auto* blue =
        engine::GameObject::Find("TukTuk/Blue")->GetComponent<game::DeliveryRickshawProperties>();
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->Name, "Blue");
    EXPECT_EQ(blue->Index, 2);
    EXPECT_FLOAT_EQ(blue->MaxSpeed, 48.5f);
    // Only the presence of the material is checked, not its colour.
    ASSERT_NE(blue->SkinMaterial, nullptr);
    EXPECT_EQ(blue->FuelTank.Get(), engine::GameObject::Find("TukTuk/Tank"));
    EXPECT_EQ(blue->FuelTankOpening.Get(), engine::GameObject::Find("TukTuk/Tank/Cap"));
}

}  // namespace
