/*
 * Runs a NavigationHUD on a small canvas and reads back where its pieces land on screen. One test
 * follows a stop marker round a bus, first with the map turning and then with it fixed; the other
 * lays the drawn road map under the bus and switches a route on and off. The HUD does its work
 * during Frame(), so a test sets fields and transforms first, runs a frame, and then reads
 * RectTransforms or the map texture. Positions go from world x and z to map x and y, scaled by
 * worldToMap.
 */
#include "packages/ui/NavigationHUD.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/roads/RouteLine.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/ui/MinimapTexture.h"
#include "support/TestCity.h"
#include "support/UiFixture.h"

namespace {

class UINavigationHUDTest : public uitest::UiFixture {};

TEST_F(UINavigationHUDTest, MarkersSitRoundThePlayerAndTheMapTurnsWithHim) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* map = MakeRect("Minimap", canvas, {0, 0}, {0, 0}, {120, 120}, {200, 200});
    engine::GameObject* icon =
        MakeRect("StopIcon", map, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {16, 16});
    engine::GameObject* player = engine::GameObject::Create("Bus");
    engine::GameObject* stop = engine::GameObject::Create("Stop");
    player->transform().SetPosition({10, 0, 10});
    stop->transform().SetPosition({30, 0, 10});  // 20 m east of the bus
    auto* nav = canvas->AddComponent<packages::NavigationHUD>();
    nav->minimapContainer = map;
    nav->markerTargets = {stop};
    nav->markerIcons = {icon};
    nav->worldToMap = 2;
    nav->SetPlayer(player);
    player->transform().SetEulerAngles({0, 90, 0});  // heading east
    Frame();
    auto* rt = icon->GetComponent<engine::RectTransform>();
    // The marker's own position ignores the heading: (30 - 10) * 2 = 40 across and (10 - 10) * 2 =
    // 0 up. The turn shows only in the screen rectangles below.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0.0f);
    // Heading up: the stop straight ahead shows above the map's centre.
    engine::Rect r = rt->ScreenRect();
    engine::Rect m = map->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.center().x, m.center().x, 0.05f);
    EXPECT_NEAR(r.center().y, m.center().y + 40, 0.05f);
    nav->rotateWithPlayer = false;
    Frame();
    // With turning off, the same 40 units point right again, since east is +x on an unturned map.
    // m was read before this frame, which works because the map's centre stays put.
    EXPECT_NEAR(rt->ScreenRect().center().x, m.center().x + 40, 0.05f);
    nav->player = nullptr;  // a destroyed player is skipped
    Frame();
}

TEST_F(UINavigationHUDTest, TheRoadMapLiesUnderThePlayerAndShowsTheActiveRoute) {
    eng().Subsystem<packages::RouteNetwork>().Install("Square", testcity::SquareTown());
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* box = MakeRect("Minimap", canvas, {0, 0}, {0, 0}, {150, 150}, {240, 240});
    engine::GameObject* content =
        MakeRect("Map", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->tag = "Player";
    bus->transform().SetPosition({5.25f, 0, -120});
    auto* nav = canvas->AddComponent<packages::NavigationHUD>();
    nav->minimapContainer = box;
    nav->mapContent = content;
    nav->worldToMap = 2;
    nav->rotateWithPlayer = false;
    nav->roadMap = true;
    nav->city = "Square";
    nav->SetPlayer(bus);
    Frame();
    ASSERT_NE(nav->map(), nullptr);
    auto* image = content->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture, nav->map()->texture());
    // The bus's spot on the picture sits at the middle of the minimap.
    engine::Rect r = content->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Vector2 size = nav->map()->worldSize();
    // The HUD resizes the content from its initial 10 by 10, so that one metre of road map covers
    // worldToMap = 2 units.
    EXPECT_NEAR(r.width, size.x * 2, 0.01f);
    engine::Vector3 min = nav->map()->worldMin();
    // Turns the bus's world x and z into a fraction of the picture, then into a screen point
    // inside it.
    engine::Vector2 spot{r.x + (5.25f - min.x) / size.x * r.width,
                         r.y + (-120 - min.z) / size.y * r.height};
    engine::Rect m = box->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(spot.x, m.center().x, 0.05f);
    EXPECT_NEAR(spot.y, m.center().y, 0.05f);
    EXPECT_FALSE(nav->map()->hasRoute());

    // A path indicator switched on: its route appears, and goes with it.
    engine::GameObject* path = engine::GameObject::Create("PathToDrop");
    // Kept inactive until city and place are set, so the line is first activated with its
    // destination known.
    path->SetActive(false);
    auto* line = path->AddComponent<packages::RouteLine>();
    line->city = "Square";
    line->place = "EastStop";
    path->SetActive(true);
    Frame();
    EXPECT_TRUE(nav->map()->hasRoute());
    uint64_t drawn = nav->map()->texture()->version();
    Frame();
    EXPECT_EQ(nav->map()->texture()->version(), drawn);  // nothing new, nothing redrawn
    path->SetActive(false);
    Frame();
    EXPECT_FALSE(nav->map()->hasRoute());
}

}  // namespace
