/*
 * Places everything on the minimap from one reading of the player's yaw and position per frame,
 * with heights dropped. LateUpdate turns the container or the icon, lets UpdateRoadMap prepare the
 * map content, then scrolls that content and sets the markers. The road picture is made on the
 * first frame that asks for it, in a single attempt; afterwards a frame costs just a comparison of
 * route line and version unless the route has changed. The size and pivot set at creation must
 * match the scrolling, since both rely on worldToMap and on the pivot being the world origin.
 */
#include "packages/ui/NavigationHUD.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/roads/RouteLine.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/ui/MinimapTexture.h"

namespace packages {

// Both are defined here because the header only forward-declares MinimapTexture, and unique_ptr
// needs the complete type to destroy it.
NavigationHUD::NavigationHUD() = default;
NavigationHUD::~NavigationHUD() = default;

void NavigationHUD::LateUpdate() {
    // The player's vehicle is made at run time: found by its tag when unset,
    // and kept.
    if (!player) player = RouteNetwork::PlayerVehicle(nullptr);
    engine::GameObject* p = player.Get();
    engine::GameObject* box = minimapContainer.Get();
    // Lacking either object, the frame is skipped whole; the references are resolved again on the
    // next one.
    if (!p || !box) return;
    float yaw = p->transform().eulerAngles().y;
    engine::Vector3 at = p->transform().position();
    // Heading east gives a yaw of 90, and turning the container by +90 about z brings its east
    // side to the top.
    box->transform().SetLocalEulerAngles({0, 0, rotateWithPlayer ? yaw : 0});
    if (engine::GameObject* icon = playerIcon.Get())
        icon->transform().SetLocalEulerAngles({0, 0, rotateWithPlayer ? 0 : -yaw});
    if (roadMap) UpdateRoadMap();
    if (engine::GameObject* content = mapContent.Get())
        if (auto* rt = content->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = {-at.x * worldToMap, -at.z * worldToMap};
    // Stops at the shorter list. A pair with a missing target or icon is skipped, so such an icon
    // keeps its last place and visibility.
    for (size_t k = 0; k < markerTargets.size() && k < markerIcons.size(); ++k) {
        engine::GameObject* target = markerTargets[k].Get();
        engine::GameObject* icon = markerIcons[k].Get();
        if (!target || !icon) continue;
        if (auto* rt = icon->GetComponent<engine::RectTransform>()) {
            engine::Vector3 d = target->transform().position() - at;
            rt->anchoredPosition = {d.x * worldToMap, d.z * worldToMap};
        }
    }
}

void NavigationHUD::UpdateRoadMap() {
    engine::GameObject* content = mapContent.Get();
    if (!content) return;
    if (!map_ && !mapTried_) {
        // Set before the lookup, so a city without a graph is asked for once and not on every
        // frame.
        mapTried_ = true;
        const LaneGraph* graph = engine::Engine::Current().Subsystem<RouteNetwork>().Graph(city);
        if (!graph) return;  // the network has said why
        map_ = std::make_unique<MinimapTexture>(*graph, metresPerPixel);
        auto* image = content->GetComponent<engine::Image>();
        if (!image) image = content->AddComponent<engine::Image>();
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "minimap";
        sprite->texture = map_->texture();
        image->sprite = sprite;
        image->raycastTarget = false;
        // The picture's world origin sits on the content's pivot, so the
        // scrolling above puts the player's spot at the container's centre.
        if (auto* rt = content->GetComponent<engine::RectTransform>()) {
            engine::Vector2 size = map_->worldSize();
            engine::Vector3 min = map_->worldMin();
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->sizeDelta = {size.x * worldToMap, size.y * worldToMap};
            // With min.x = -200 and size.x = 800 the pivot is 0.25, the spot of world x = 0. A
            // player at x = 100 with worldToMap 1.5 then moves the content to -150, which puts the
            // player's spot on the centre anchor.
            rt->pivot = {-min.x / size.x, -min.z / size.y};
        }
    }
    if (!map_) return;
    RouteLine* line = nullptr;
    if (engine::GameObject* o = routeLine.Get()) line = o->GetComponent<RouteLine>();
    // Also reached when routeLine names an object without a RouteLine. An assigned line that is
    // disabled or has no route is not replaced by the active one; the map shows no route instead.
    if (!line) line = RouteLine::Active();
    if (line && line->isActiveAndEnabled() && line->hasRoute()) {
        // The line is compared as well as its version, since two lines can carry the same version
        // number.
        if (drawnLine_.Get() != line || drawnVersion_ != line->version()) {
            map_->DrawRoute(line->route().line);
            drawnLine_ = line;
            drawnVersion_ = line->version();
        }
    } else if (map_->hasRoute()) {
        map_->ClearRoute();
        // Forgetting the line makes it count as new when it returns. Otherwise, with its version
        // unchanged, the cleared map would stay without its route.
        drawnLine_ = nullptr;
    }
}

}  // namespace packages

using packages::NavigationHUD;

KERBSIDE_COMPONENT(NavigationHUD, "NavigationHUD") {
    type.Field("player", &NavigationHUD::player)
        .Field("minimapContainer", &NavigationHUD::minimapContainer)
        .Field("playerIcon", &NavigationHUD::playerIcon)
        .Field("mapContent", &NavigationHUD::mapContent)
        .Field("markerTargets", &NavigationHUD::markerTargets)
        .Field("markerIcons", &NavigationHUD::markerIcons)
        .Field("worldToMap", &NavigationHUD::worldToMap)
        .Field("rotateWithPlayer", &NavigationHUD::rotateWithPlayer)
        .Field("roadMap", &NavigationHUD::roadMap)
        .Field("city", &NavigationHUD::city)
        .Field("metresPerPixel", &NavigationHUD::metresPerPixel)
        .Field("routeLine", &NavigationHUD::routeLine);
}
