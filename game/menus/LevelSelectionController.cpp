/*
 * Runs the level grid of the menu: it shows the current mode's list, marks each button by how far
 * the player has got, and turns taps into a selection, an advert or a started level. Enabling the
 * component runs SetUpLevelGrid, which reads the saved unlock count, points currentLevelAttrData
 * at the mode's list and selects a level. The choice is passed on through SV::LevelID, which
 * counts from 0 while buttons and SelectLevel count from 1. The two _Awarded methods continue what
 * the matching Show_ methods began, save their result in Prefs and end in PlayLevel, which hands
 * over to the main menu.
 */
#include "game/menus/LevelSelectionController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/BGMusicController.h"
#include "game/menus/MainMenuController.h"
#include "game/services/ads/RewardedAdsController.h"
#include "game/state/StaticVariables.h"
#include "packages/ui/ShineEffect.h"

namespace game {

using SV = StaticVariables;

namespace {
// Held as a Ref, so a grid that was destroyed reads as null here and does not dangle.
engine::Ref<LevelSelectionController> g_instance;
const std::string kSwipeInstShowedLevel = "SwipeInstShowedLevel";

// Does nothing for a button without an image or without the effect on that image's object, so both
// are optional in the template.
void SetShine(const LevelAttributes& level, bool on) {
    engine::Image* img = level.LevelBtnsImg.Get();
    auto* shine = img ? img->gameObject()->GetComponent<packages::ShineEffect>() : nullptr;
    if (shine) shine->SetEnabled(on);
}

// May be null when the object has no Button; the caller checks before use.
engine::Button* ButtonOf(const LevelAttributes& level) {
    return level.gameObject()->GetComponent<engine::Button>();
}
}  // namespace

// Null until a grid has woken, and again once that grid is destroyed, so callers have to check it.
LevelSelectionController* LevelSelectionController::Instance() {
    return g_instance.Get();
}

void LevelSelectionController::Awake() {
    // The grid keeps the one it has; a grid from a scene that is gone reads as none.
    if (!g_instance.Get()) g_instance = this;
}

// Set up anew on each enabling, so a change of mode or of the unlock count made while the grid was
// hidden shows up.
void LevelSelectionController::OnEnable() {
    SetUpLevelGrid();
}

// The result may be kept as a pointer, as SetUpLevelGrid does: the three lists are members and the
// empty one is static, so none of them ends with the call. The empty list is shared between calls
// and cleared each time in case a caller added to it.
LevelSelectionController::LevelList& LevelSelectionController::LevelsOf(Modes mode) {
    static LevelList none;
    switch (mode) {
        case Modes::Career:
            BuildButtons(mode, LevelAttrData, LevelScrollSnap_Career.Get());
            return LevelAttrData;
        case Modes::Parking:
            BuildButtons(mode, ParkingLevelAttrData, LevelScrollSnap_Parking.Get());
            return ParkingLevelAttrData;
        case Modes::Delivery:
            BuildButtons(mode, DeliveryLevelAttrData, LevelScrollSnap_Delivery.Get());
            return DeliveryLevelAttrData;
        default:
            none.clear();
            return none;
    }
}

void LevelSelectionController::BuildButtons(Modes mode, LevelList& list,
                                            engine::GameObject* parent) {
    // A filled list is kept, whether the scene listed the buttons or an earlier call made them.
    // This lets LevelsOf call here every time without doubling buttons or listeners.
    if (!list.empty()) return;
    engine::GameObject* original = LevelButtonTemplate.Get();
    if (!original || !parent) {
        engine::Log::Error("LevelSelectionController: no level button template or list for " +
                           std::string(ModesName(mode)));
        return;
    }
    // A grid about half again as wide as it is tall, filling the list's area.
    const int count = ModeInfoOf(mode).levelCount;
    // For 20 levels, 20 / 1.6 is 12.5, its root is about 3.5, so there are 4 rows, and (20 + 3) /
    // 4 gives 5 columns. The minimum of 1 keeps the next line from dividing by zero when a mode
    // has no levels.
    const int rows = std::max(1, static_cast<int>(std::ceil(std::sqrt(count / 1.6))));
    const int cols = (count + rows - 1) / rows;
    auto* area = parent->GetComponent<engine::RectTransform>();
    engine::Vector2 size = area ? area->sizeDelta : engine::Vector2{600, 400};
    // The smaller side wins, so square buttons fit both ways: 5 by 4 in the fallback area of 600
    // by 400 gives min(120, 100) = 100.
    float cell = std::min(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    for (int k = 0; k < count; ++k) {
        engine::GameObject* copy = engine::Instantiate(*original, parent);
        copy->name = "Level" + SV::ToDualDigit(k + 1);
        auto* level = copy->GetComponent<LevelAttributes>();
        // The copies share one template, so if the first lacks the component the rest would too.
        // The stray copy is removed and the list stays empty, which means the next call tries
        // again.
        if (!level) {
            engine::Log::Error(
                "LevelSelectionController: the level button template has no LevelAttributes");
            copy->world().Destroy(*copy);
            return;
        }
        // Must come before ReadLevelData, which is given the mode but not the number and so
        // depends on levelID to tell the levels apart.
        level->levelID = k + 1;
        if (auto* rt = copy->GetComponent<engine::RectTransform>()) {
            // The anchor is the middle of the button's cell as a fraction of the area, with y
            // turned over because row 0 is at the top. In a 5 by 4 grid, k = 7 is column 2 of row
            // 1: x = 2.5 / 5 = 0.5 and y = 1 - 1.5 / 4 = 0.625.
            engine::Vector2 at{
                (static_cast<float>(k % cols) + 0.5f) / static_cast<float>(cols),
                1.0f - (static_cast<float>(k / cols) + 0.5f) / static_cast<float>(rows)};
            rt->anchorMin = rt->anchorMax = at;
            rt->anchoredPosition = {0, 0};
            // Leaves at least 16% of a cell between neighbours; a cell of 100 gives a button of
            // 84.
            rt->sizeDelta = {cell * 0.84f, cell * 0.84f};
        }
        level->ReadLevelData(mode);
        // Captured by value, so each listener keeps its own number after the loop has moved on.
        const int levelNumber = k + 1;
        if (auto* b = copy->GetComponent<engine::Button>())
            b->onClick.AddListener([this, levelNumber] { OnLevelButton(levelNumber); }, this);
        if (engine::GameObject* once = level->PlayLevelOnceBtn.Get())
            if (auto* b = once->GetComponent<engine::Button>()) {
                const int number = k + 1;
                b->onClick.AddListener([this, number] { Show_PlayLevelOnce_RewardedAd(number); },
                                       this);
            }
        list.push_back(level);
    }
}

// Safe to repeat: it hides the objects of all three modes, shows those of the current one and
// recomputes the runtime fields from the saved values. It also clears the trial flag, so a
// play-once award does not outlast a return to the grid.
void LevelSelectionController::SetUpLevelGrid() {
    engine::Prefs::SetInt(SV::LevelTrialAwardedPrefs, 0);
    for (ObjectRef* o : {&Career_title, &LevelScrollSnap_Career, &Parking_title,
                         &LevelScrollSnap_Parking, &Delivery_title, &LevelScrollSnap_Delivery})
        engine::SetActiveIfAlive(*o, false);
    const ModeInfo& mode = CurrentModeInfo();
    // Cleared before the early return below, so a mode without a grid does not keep the previous
    // mode's list; SelectLevel and the drawing methods check for null.
    currentLevelAttrData = nullptr;
    switch (mode.mode) {
        case Modes::Career:
            engine::SetActiveIfAlive(Career_title, true);
            engine::SetActiveIfAlive(LevelScrollSnap_Career, true);
            break;
        case Modes::Parking:
            engine::SetActiveIfAlive(Parking_title, true);
            engine::SetActiveIfAlive(LevelScrollSnap_Parking, true);
            break;
        case Modes::Delivery:
            engine::SetActiveIfAlive(Delivery_title, true);
            engine::SetActiveIfAlive(LevelScrollSnap_Delivery, true);
            break;
        default:
            break;
    }
    if (!mode.unlockKey) return;  // Free and Open world have no grid
    currentUnlockedLevel = engine::Prefs::GetInt(*mode.unlockKey);
    currentLevelAttrData = &LevelsOf(mode.mode);
    // The highest unlocked level, kept inside the grid (a save may say more).
    int count = static_cast<int>(currentLevelAttrData->size());
    // A count of 0 selects level 1, and 25 in a grid of 20 selects level 20. The inner max keeps
    // the upper bound from dropping below 1, which std::clamp requires, when the list is empty;
    // SelectLevel then logs and returns. This has to run before SetInitialLevelSprites, which
    // reads SV::LevelID.
    SelectLevel(std::clamp(currentUnlockedLevel, 1, std::max(count, 1)));
    SetInitialLevelSprites();
    if (!engine::Prefs::HasKey(kSwipeInstShowedLevel)) {
        // The key is written as the hint opens, so it appears once per save; PlayLevel and the
        // back button close it.
        engine::Prefs::SetInt(kSwipeInstShowedLevel, 1);
        engine::SetActiveIfAlive(SwipeInstPanel, true);
    }
}

// A number outside the grid leaves the earlier selection as it was. A locked level can be selected
// and its details read, but the play button is hidden: with 3 levels unlocked, level 4 sets
// SV::LevelID to 3 and hides PlayBtn.
void LevelSelectionController::SelectLevel(int levelID) {
    if (!currentLevelAttrData || levelID < 1 ||
        levelID > static_cast<int>(currentLevelAttrData->size())) {
        engine::Log::Error("LevelSelectionController: no level " + std::to_string(levelID) +
                           " in this grid");
        return;
    }
    SV::LevelID = levelID - 1;
    SetSelectedLevelDetails();
    engine::SetActiveIfAlive(PlayBtn, currentUnlockedLevel >= levelID);
}

void LevelSelectionController::SetSelectedLevelDetails() {
    if (!currentLevelAttrData || !CurrentModeInfo().HasLevelList()) return;
    LevelList& list = *currentLevelAttrData;
    if (SV::LevelID < 0 || SV::LevelID >= static_cast<int>(list.size())) return;
    LevelAttributes* selected = list[static_cast<size_t>(SV::LevelID)].Get();
    if (!selected) return;
    engine::SetTextIfAlive(LevelDetails_TitleTxt, selected->LevelTitle);
    engine::SetTextIfAlive(LevelDescTxt, selected->LevelDesc);
    engine::SetTextIfAlive(Star_1_ObjTxt, selected->Star_1_Obj);
    engine::SetTextIfAlive(Star_2_ObjTxt, selected->Star_2_Obj);
    engine::SetTextIfAlive(Star_3_ObjTxt, selected->Star_3_Obj);
    // Texts are written even when empty, with a placeholder for time and reward, so nothing of the
    // previously selected level stays on screen.
    engine::SetTextIfAlive(LevelTimeTxt,
                           selected->LevelTime.empty() ? "--:--" : selected->LevelTime);
    engine::SetTextIfAlive(LevelRewardTxt,
                           selected->LevelReward.empty() ? "-" : selected->LevelReward);
    // Clears the marks on the whole list, the selected level included, so the backdrop has to be
    // switched on after this loop.
    for (auto& r : list)
        if (LevelAttributes* level = r.Get()) {
            engine::SetActiveIfAlive(level->SelectedBackDropObject, false);
            SetShine(*level, false);
        }
    engine::SetActiveIfAlive(selected->SelectedBackDropObject, true);
}

// Draws each button from its 0-based position p and the unlock count u. With u = 3, positions 0 to
// 2 (levels 1 to 3) are unlocked, position 3 (level 4) is the first locked one and the rest are
// locked. When u reaches the list size there is no first locked button.
void LevelSelectionController::SetInitialLevelSprites() {
    if (!currentLevelAttrData) return;
    const int u = currentUnlockedLevel;
    LevelList& list = *currentLevelAttrData;
    for (int p = 0; p < static_cast<int>(list.size()); ++p) {
        LevelAttributes* level = list[static_cast<size_t>(p)].Get();
        if (!level) continue;
        engine::Image* img = level->LevelBtnsImg.Get();
        engine::Text* number = level->LevelNoTxt.Get();
        engine::Button* button = ButtonOf(*level);
        // The common look is restored first, because the same buttons are drawn again after an
        // unlock and would otherwise keep their old badges and colours.
        if (number) {
            number->color = LevelNoTxtColor_Unlocked;
            number->gameObject()->SetActive(true);
        }
        engine::SetActiveIfAlive(level->PlayLevelOnceBtn, false);
        engine::SetActiveIfAlive(level->UnlockLevelObj, false);
        // Locked levels take no taps (their play-once button does); the
        // first locked one asks for the unlock advert (OnLevelButton).
        if (button) button->SetInteractable(p <= u);
        if (p < u && img) img->sprite = UnlockedLevelSprite;
        if (p == SV::LevelID) {
            if (img) img->sprite = SelectedLevelSprite;
            engine::SetActiveIfAlive(level->SelectedBackDropObject, true);
        }
        // Comes after the selected look and overrides its sprite. With nothing unlocked, level 1
        // is both selected and first locked: it shows the locked sprite with the selection
        // backdrop.
        if (p == u) {
            if (img) img->sprite = FirstLockedLevel;
            if (number) number->color = LevelNoTxtColor_FirstLocked;
            engine::SetActiveIfAlive(level->UnlockLevelObj, true);
        } else if (p > u) {
            if (img) img->sprite = LockedLevelSprite;
            if (number) number->color = LevelNoTxtColor_Locked;
            engine::SetActiveIfAlive(level->PlayLevelOnceBtn, true);
        }
    }
}

// With 3 levels unlocked, taps on 1 to 3 select, 4 asks for the advert and 5 upwards are ignored.
void LevelSelectionController::OnLevelButton(int levelID) {
    if (levelID <= currentUnlockedLevel) {
        ClickSound();
        SelectLevel(levelID);
    } else if (levelID == currentUnlockedLevel + 1)
        Show_UnlockLevel_RewardedAd(levelID);
    // Further locked levels do nothing: only their play-once button plays them.
}

void LevelSelectionController::ClickSound() {
    if (BGMusicController* music = BGMusicController::Instance()) music->PlayClickSound();
}

void LevelSelectionController::Show_UnlockLevel_RewardedAd(int index) {
    RewardedAdsController::Request(RewardAdType::UnlockLevel);
    ClickSound();
    SelectLevel(index);
}

// The order matters: UnlockLevel raises the saved count, SetUpLevelGrid reads it back and selects
// the highest unlocked level, and PlayLevel starts that one. Going from 3 to 4 unlocked leaves
// SV::LevelID at 3, which is level 4.
void LevelSelectionController::UnlockLevel_Awarded() {
    engine::Time::SetTimeScale(1);
    UnlockLevel();
    SetUpLevelGrid();
    PlayLevel();
}

void LevelSelectionController::Show_PlayLevelOnce_RewardedAd(int index) {
    engine::Prefs::SetInt(SV::LevelTrialAwardedPrefs, 0);
    if (RewardedAdsController* ads = RewardedAdsController::Instance())
        ads->rewardAdType = RewardAdType::PlayLevelOnce;
    ClickSound();
    // Set before the advert is shown, because PlayLevelOnce_Awarded gets no number and plays
    // whatever SV::LevelID holds. Level 7 is stored as 6.
    SV::LevelID = index - 1;
    if (RewardedAdsController* ads = RewardedAdsController::Instance()) ads->ShowRewardedAd();
}

void LevelSelectionController::PlayLevelOnce_Awarded() {
    engine::Time::SetTimeScale(1);
    // Marks the coming play as a trial and leaves the unlock count alone, so the level is still
    // locked when the grid is next set up.
    engine::Prefs::SetInt(SV::LevelTrialAwardedPrefs, 1);
    PlayLevel();
}

// Changes the saved count but not currentUnlockedLevel, so SetUpLevelGrid has to follow before the
// grid shows it. Modes without an unlock key are left alone.
void LevelSelectionController::UnlockLevel() {
    const ModeInfo& mode = CurrentModeInfo();
    if (!mode.unlockKey) return;
    engine::Prefs::SetInt(*mode.unlockKey, engine::Prefs::GetInt(*mode.unlockKey) + 1);
}

void LevelSelectionController::PlayLevel() {
    engine::SetActiveIfAlive(SwipeInstPanel, false);
    game::MainMenuController* menu = MainMenuController.Get();
    if (!menu) return;
    for (ObjectRef* p :
         {&menu->MainPanel, &menu->ModesPanel, &menu->LevelsPanel, &menu->VehiclesPanel})
        engine::SetActiveIfAlive(*p, false);
    menu->StartGamePlay();
}

// Closes just the level panel. SwitchToLevelSelection keeps the garage panel on beneath it, so
// that is what the player returns to.
void LevelSelectionController::LevelSelectionBackPressed() {
    engine::SetActiveIfAlive(SwipeInstPanel, false);
    game::MainMenuController* menu = MainMenuController.Get();
    if (!menu) return;
    engine::SetActiveIfAlive(menu->LevelsPanel, false);
    menu->ReEnableCashPanel();
}

}  // namespace game

using game::LevelSelectionController;

// The strings are the registered names, separate from the C++ identifiers, so renaming a member
// does not rename its entry. The runtime fields are left out because SetUpLevelGrid recomputes
// them, and OnLevelButton because BuildButtons attaches it in code.
KERBSIDE_COMPONENT(LevelSelectionController, "LevelSelectionController") {
    using L = LevelSelectionController;
    type.Field("MainMenuController", &L::MainMenuController)
        .Field("SwipeInstPanel", &L::SwipeInstPanel)
        .Field("PlayBtn", &L::PlayBtn)
        .Field("UnlockedLevelSprite", &L::UnlockedLevelSprite)
        .Field("FirstLockedLevel", &L::FirstLockedLevel)
        .Field("LockedLevelSprite", &L::LockedLevelSprite)
        .Field("SelectedLevelSprite", &L::SelectedLevelSprite)
        .Field("LevelNoTxtColor_Unlocked", &L::LevelNoTxtColor_Unlocked)
        .Field("LevelNoTxtColor_FirstLocked", &L::LevelNoTxtColor_FirstLocked)
        .Field("LevelNoTxtColor_Locked", &L::LevelNoTxtColor_Locked)
        .Field("LevelDetails_TitleTxt", &L::LevelDetails_TitleTxt)
        .Field("LevelDescTxt", &L::LevelDescTxt)
        .Field("Star_1_ObjTxt", &L::Star_1_ObjTxt)
        .Field("Star_2_ObjTxt", &L::Star_2_ObjTxt)
        .Field("Star_3_ObjTxt", &L::Star_3_ObjTxt)
        .Field("LevelTimeTxt", &L::LevelTimeTxt)
        .Field("LevelRewardTxt", &L::LevelRewardTxt)
        .Field("CareerTitle", &L::CareerTitle)
        .Field("Career_title", &L::Career_title)
        .Field("LevelScrollSnap_Career", &L::LevelScrollSnap_Career)
        .Field("LevelAttrData", &L::LevelAttrData)
        .Field("ParkingTitle", &L::ParkingTitle)
        .Field("Parking_title", &L::Parking_title)
        .Field("LevelScrollSnap_Parking", &L::LevelScrollSnap_Parking)
        .Field("ParkingLevelAttrData", &L::ParkingLevelAttrData)
        .Field("DeliveryTitle", &L::DeliveryTitle)
        .Field("Delivery_title", &L::Delivery_title)
        .Field("LevelScrollSnap_Delivery", &L::LevelScrollSnap_Delivery)
        .Field("DeliveryLevelAttrData", &L::DeliveryLevelAttrData)
        .Field("LevelButtonTemplate", &L::LevelButtonTemplate)
        .Op("SetUpLevelGrid", &L::SetUpLevelGrid)
        .Op("SelectLevel", &L::SelectLevel)
        .Op("SetInitialLevelSprites", &L::SetInitialLevelSprites)
        .Op("SetSelectedLevelDetails", &L::SetSelectedLevelDetails)
        .Op("Show_UnlockLevel_RewardedAd", &L::Show_UnlockLevel_RewardedAd)
        .Op("Show_PlayLevelOnce_RewardedAd", &L::Show_PlayLevelOnce_RewardedAd)
        .Op("UnlockLevel_Awarded", &L::UnlockLevel_Awarded)
        .Op("PlayLevelOnce_Awarded", &L::PlayLevelOnce_Awarded)
        .Op("UnlockLevel", &L::UnlockLevel)
        .Op("PlayLevel", &L::PlayLevel)
        .Op("LevelSelectionBackPressed", &L::LevelSelectionBackPressed);
}
