#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

class MinimapTexture;
class RouteLine;

// A minimap: `minimapContainer` (an interface element) holds icons placed
// round the player, `worldToMap` canvas units per metre. With
// rotateWithPlayer the container turns so the player's heading points up
// (other components copy its rotation, e.g. a compass); otherwise the
// player icon turns instead. `mapContent`, when set, is moved opposite to
// the player so a drawn map scrolls under the icons.
//
// With `roadMap` on, the map content shows the roads of `city` (drawn once,
// `metresPerPixel` to a pixel, on the content's Image, which is sized and
// pivoted so the map lies under the icons at the right scale) and, over
// them, the route of `routeLine` (or of the route line switched on last),
// redrawn whenever that route is planned again.
class NavigationHUD : public engine::Component {
public:
    NavigationHUD();
    ~NavigationHUD() override;

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> minimapContainer;
    engine::Ref<engine::GameObject> playerIcon;
    engine::Ref<engine::GameObject> mapContent;
    std::vector<engine::Ref<engine::GameObject>> markerTargets;
    std::vector<engine::Ref<engine::GameObject>> markerIcons;  // one per target
    float worldToMap = 1.5f;
    bool rotateWithPlayer = true;
    bool roadMap = false;
    std::string city = "City";
    float metresPerPixel = 2.0f;
    engine::Ref<engine::GameObject> routeLine;

    void SetPlayer(engine::GameObject* p) { player = p; }
    // The road picture, once drawn (null before, or without roadMap).
    const MinimapTexture* map() const { return map_.get(); }

protected:
    void LateUpdate() override;

private:
    void UpdateRoadMap();

    std::unique_ptr<MinimapTexture> map_;
    bool mapTried_ = false;
    engine::Ref<RouteLine> drawnLine_;
    uint64_t drawnVersion_ = 0;
};

}  // namespace packages
