#include "packages/ui/NavigationHUD.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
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
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0.0f);
    // Heading up: the stop straight ahead shows above the map's centre.
    engine::Rect r = rt->ScreenRect();
    engine::Rect m = map->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.center().x, m.center().x, 0.05f);
    EXPECT_NEAR(r.center().y, m.center().y + 40, 0.05f);
    nav->rotateWithPlayer = false;
    Frame();
    EXPECT_NEAR(rt->ScreenRect().center().x, m.center().x + 40, 0.05f);
    nav->player = nullptr;  // a destroyed player is skipped
    Frame();
}

}  // namespace
