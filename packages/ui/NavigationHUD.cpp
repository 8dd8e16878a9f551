#include "packages/ui/NavigationHUD.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace packages {

void NavigationHUD::LateUpdate() {
    engine::GameObject* p = player.Get();
    engine::GameObject* box = minimapContainer.Get();
    if (!p || !box) return;
    float yaw = p->transform().eulerAngles().y;
    engine::Vector3 at = p->transform().position();
    box->transform().SetLocalEulerAngles({0, 0, rotateWithPlayer ? yaw : 0});
    if (engine::GameObject* icon = playerIcon.Get())
        icon->transform().SetLocalEulerAngles({0, 0, rotateWithPlayer ? 0 : -yaw});
    if (engine::GameObject* content = mapContent.Get())
        if (auto* rt = content->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = {-at.x * worldToMap, -at.z * worldToMap};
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
        .Field("rotateWithPlayer", &NavigationHUD::rotateWithPlayer);
}
