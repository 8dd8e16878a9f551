#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelAttributes.h"

namespace engine {
class GameObject;
}

namespace game {

class MainMenuController;

// The level grid of the Career, Parking and Delivery modes: one button per
// level of the current mode with its unlocked, first-locked, locked and
// selected looks, the selected level's details and star objectives, the
// unlock-by-advert badge on the first locked level and the play-once
// buttons on the others. A mode's buttons are made from LevelButtonTemplate
// under its list object when the scene does not list them, as many as the
// mode has levels.
class LevelSelectionController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using LevelList = std::vector<engine::Ref<LevelAttributes>>;

    static LevelSelectionController* Instance();

    engine::Ref<game::MainMenuController> MainMenuController;
    ObjectRef SwipeInstPanel, PlayBtn;
    engine::SpriteRef UnlockedLevelSprite, FirstLockedLevel, LockedLevelSprite, SelectedLevelSprite;
    engine::Color LevelNoTxtColor_Unlocked = engine::Color::White();
    engine::Color LevelNoTxtColor_FirstLocked = engine::Color::White();
    engine::Color LevelNoTxtColor_Locked = engine::Color::White();
    engine::Ref<engine::Text> LevelDetails_TitleTxt, LevelDescTxt, Star_1_ObjTxt, Star_2_ObjTxt,
        Star_3_ObjTxt, LevelTimeTxt, LevelRewardTxt;
    std::string CareerTitle = "Levels Career";
    std::string ParkingTitle = "Levels Parking";
    std::string DeliveryTitle = "Levels Delivery";
    ObjectRef Career_title, LevelScrollSnap_Career, Parking_title, LevelScrollSnap_Parking,
        Delivery_title, LevelScrollSnap_Delivery;
    LevelList LevelAttrData, ParkingLevelAttrData, DeliveryLevelAttrData;
    ObjectRef LevelButtonTemplate;

    // ---- runtime
    LevelList* currentLevelAttrData = nullptr;
    int currentUnlockedLevel = 0;

    void SetUpLevelGrid();
    // `levelID` is the level's number, 1-based.
    void SelectLevel(int levelID);
    void SetInitialLevelSprites();
    void SetSelectedLevelDetails();
    void Show_UnlockLevel_RewardedAd(int index);
    void Show_PlayLevelOnce_RewardedAd(int index);
    void UnlockLevel_Awarded();
    void PlayLevelOnce_Awarded();
    void UnlockLevel();
    void PlayLevel();
    void LevelSelectionBackPressed();
    // A level button's tap: unlocked levels select, the first locked one
    // asks for its unlock advert, later ones do nothing.
    void OnLevelButton(int levelID);

    // The buttons of a mode, made when missing; empty for a mode without a list.
    LevelList& LevelsOf(Modes mode);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void BuildButtons(Modes mode, LevelList& list, engine::GameObject* parent);
    void ClickSound();
};

}  // namespace game
