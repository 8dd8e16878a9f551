/*
 * Checks that PlaceMeToGround sets an object's height to the surface below plus Y_Offset, leaving
 * x and z alone, and does not move it when there is no surface below.
 */
#include "game/presentation/behaviours/PlaceToGround.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "support/GameFixture.h"

namespace {

class PlaceToGroundTest : public testing_support::GameFixture {};

TEST_F(PlaceToGroundTest, LandsOnTheSurfaceBelowWithItsOffset) {
    auto* ground = engine::GameObject::Create("Pavement");
    ground->transform().SetPosition({0, 0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});  // top at y = 1
    auto* figure = engine::GameObject::Create("Passenger");
    // Inside the 20 by 20 slab and 0.8 above its top, so the expected height is 1 + 0.01.
    figure->transform().SetPosition({3, 1.8f, -2});
    auto* place = figure->AddComponent<game::PlaceToGround>();
    place->Y_Offset = 0.01f;
    Frames(1);
    place->PlaceMeToGround();
    EXPECT_NEAR(figure->transform().position().y, 1.01f, 1e-3);
    EXPECT_FLOAT_EQ(figure->transform().position().x, 3);
    EXPECT_FLOAT_EQ(figure->transform().position().z, -2);

    // The slab ends at x = 10, well short of 50.
    figure->transform().SetPosition({50, 5, 0});  // nothing below: stays
    place->PlaceMeToGround();
    EXPECT_EQ(figure->transform().position(), engine::Vector3(50, 5, 0));
}

}  // namespace
