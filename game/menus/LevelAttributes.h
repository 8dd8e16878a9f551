#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/Modes.h"

namespace engine {
class GameObject;
}

namespace game {

// One button of the level grid. `levelID` is the level's number (1-based,
// what SelectLevel takes). Its texts are read from the level's own template
// (levels/career/LevelCareer01 and so on): the grid and the level share one
// source. A level whose template does not exist yet still shows its number
// and lock state, with a plain title.
class LevelAttributes : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    int levelID = 1;
    std::string LevelTitle, LevelDesc, Star_1_Obj, Star_2_Obj, Star_3_Obj;
    // Time limit and reward as the details show them ("03:00", "500").
    std::string LevelTime, LevelReward;
    engine::Ref<engine::Image> LevelBtnsImg;
    engine::Ref<engine::Text> LevelNoTxt;
    ObjectRef SelectedBackDropObject, UnlockLevelObj, PlayLevelOnceBtn;
    ObjectRef RefTrans_UnlockLevelObj, RefTrans_PlayLevelOnceBtn;

    // The template a level of a mode is built from ("levels/career/LevelCareer07"),
    // or "" for a mode without a level list.
    static std::string TemplateName(Modes mode, int number);
    // Fills the texts from the level's template through the template library.
    // Returns whether the level has a template of its own.
    bool ReadLevelData(Modes mode);
};

}  // namespace game
