#pragma once
#include <vector>

#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// How a camera would look at a traffic bike; kept with the bike's scene data.
// In data: {"cameraViews": [{"object": ...}], "distance": 5, "height": 1, "Angle": 20}
struct CameraViewSetting {
    std::vector<engine::Ref<engine::GameObject>> cameraViews;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
};

}  // namespace game
