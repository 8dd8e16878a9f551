#pragma once
#include <string>

#include "engine/object/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

namespace game {

// One kind of passenger in the catalogue. In data:
//   {"P_Name": "Office worker", "P_index": 0, "P_Prefab": {"template": "passengers/figures/X"},
//    "isKid": false, "Icon": "white"}
// Only the figure template and the kid flag are read by the game.
struct PassengerRegister {
    engine::TextureRef Icon;
    float P_index = 0;
    std::string P_Name;
    engine::Ref<engine::GameObject> P_Prefab;
    bool isKid = false;
};

}  // namespace game
