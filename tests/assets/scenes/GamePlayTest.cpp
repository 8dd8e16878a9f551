// The gameplay scene as shipped: what the HUD logic and its companions bind
// to is there, and the pieces of the HUD do what their buttons say.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DrivingButton.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/menus/Loading.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/BarrierTrigger.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Writes references as "set" or null, so that a field reads as bound or not.
class BoundOrNot : public engine::SaveContext {
public:
    nlohmann::json EncodeObject(const GameObject* o) override {
        return o ? nlohmann::json("set") : nlohmann::json();
    }
    nlohmann::json EncodeComponent(const engine::Component* c) override {
        return c ? nlohmann::json("set") : nlohmann::json();
    }
};

// The reference fields (objects, components, sprites, lists of them) of a
// component that are left unset, by name.
std::vector<std::string> UnboundFields(const engine::Component& c) {
    BoundOrNot save;
    std::vector<std::string> out;
    for (const engine::FieldInfo* f : c.Type().AllFields()) {
        nlohmann::json v = f->write(c, save);
        bool reference = f->typeName == "object" || f->typeName == "component" ||
                         f->typeName == "sprite" || f->typeName == "list";
        if (!reference) continue;
        bool unbound = v.is_null() || (v.is_array() && v.empty());
        if (v.is_array())
            for (const auto& item : v) unbound = unbound || item.is_null();
        if (unbound) out.push_back(f->name);
    }
    return out;
}

class GamePlayTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::Reset();
        // Parking's stand-in plays no intro, so the HUD is at rest.
        LoadGamePlay(1);
        hud = game::ReferenceManager::Instance()->UIController.Get();
        ASSERT_NE(hud, nullptr);
        Frames(1);  // the HUD starts
    }
    // An object of the scene by path, shown or hidden.
    static GameObject* At(const std::string& path) {
        size_t slash = path.find('/');
        GameObject* top = GameObject::Find(path.substr(0, slash));
        if (!top || slash == std::string::npos) return top;
        return top->transform().Find(path.substr(slash + 1));
    }
    static void Press(const std::string& path) {
        GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << path;
        o->GetComponent<engine::Button>()->Press();
    }
    game::UIController* hud = nullptr;
};

// The HUD fields the scene leaves out for now: each comes with the level
// scripts, modes or adverts that switch it (and the HUD skips a missing one).
const std::vector<std::string> kPlacedLater = {
    "AnimSkipBtnImg", "AnimSkipBtnSpriteSimple",
    "CamSnapPanel",  // cut-scenes
    "ParkingLevelTitlePanel", "ParkingLevelTitleText", "ControlsToDisable_ParkingMode",
    "ReverseToParking_InstPanel",  // parking
    "RouteStartedPanel", "RouteCompletedPanel", "CurrentRouteValueText", "RouteAutoPanel",
    "AcceptBtn",
    "DeclineBtn",             // open world
    "DeliveryCompletePanel",  // delivery
    "DamageIndPanel", "CheckPointAheadInd",
    // pick-ups
    "RejoinConvoyInstPanel",
    "RejoinConvoytimer_Txt",  // convoy
    "MapCanvas", "DynamicCanvas",
    "NonUsableControls_Level08",  // mini-map
};

TEST_F(GamePlayTest, EveryReferenceOfTheHudAndItsCompanionsResolves) {
    EXPECT_THAT(UnboundFields(*hud), UnorderedElementsAreArray(kPlacedLater));
    // The registry leaves nothing out.
    EXPECT_THAT(UnboundFields(*game::ReferenceManager::Instance()), IsEmpty());
    // The HUD's companions leave nothing out.
    struct Companion {
        const char* path;
        const char* type;
    };
    for (Companion c : {Companion{"HUD", "CashController"}, Companion{"HUD/TimerPanel", "Timer"},
                        Companion{"HUD/CompletePanel", "LevelCompleteController"},
                        Companion{"HUD/PausePanel/Settings", "SettingsController"},
                        Companion{"HUD/LoadingBG", "Loading"}}) {
        GameObject* o = At(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        const engine::Component* found = nullptr;
        for (const auto& comp : o->Components())
            if (comp->TypeName() == c.type) found = comp.get();
        ASSERT_NE(found, nullptr) << c.type << " on " << c.path;
        EXPECT_THAT(UnboundFields(*found), IsEmpty()) << c.type << " on " << c.path;
    }
    // The texts the HUD writes are the scene's own, under the HUD.
    for (const engine::Text* t :
         {hud->SpeedMeterTxt.Get(), hud->HitCounterTxt.Get(), hud->DamageTxt.Get(),
          hud->CheckPointTxt.Get(), hud->CoinCounterTxt.Get(), hud->ObjectiveText.Get(),
          hud->ObjPanelLvlNoText.Get(), hud->LvlCompText.Get()})
        EXPECT_EQ(t->gameObject()->transform().root()->name, "HUD");
}

TEST_F(GamePlayTest, EveryButtonOfTheHudCallsAnOperationOfTheScene) {
    GameObject* root = At("HUD");
    std::set<std::string> ops;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
        std::string where = b->gameObject()->Path();
        // Pedals and steering act through their DrivingButton, the horn
        // through its EventTrigger, while held; their Button only tints them.
        if (b->gameObject()->GetComponent<game::DrivingButton>() ||
            b->gameObject()->GetComponent<engine::EventTrigger>())
            continue;
        // The level's script listens to the skip button itself, in code.
        if (b->gameObject() == hud->AnimSkipButton.Get()) continue;
        ASSERT_FALSE(b->onClick.Bindings().empty()) << where << " does nothing";
        for (const auto& binding : b->onClick.Bindings()) ops.insert(binding.op);
    }
    for (const char* op : {"PausePressed", "ResumePressed", "RestartScene", "Next", "Home",
                           "Garage", "ToggleControl", "ObjectivePanelOkPressed"})
        EXPECT_TRUE(ops.count(op)) << "no HUD button calls " << op;
}

// Both button sets of the fail panel lead out of the level: restart, home, garage.
TEST_F(GamePlayTest, TheFailPanelsButtonsRestartGoHomeOrOpenTheGarage) {
    struct Case {
        const char* button;
        const char* scene;
        bool garage;
    };
    for (const char* set : {"Normal_FailBtns", "TrialLevelAward_FailBtns"})
        for (Case c : {Case{"RestartButton", "GamePlay", false}, Case{"HomeButton", "Menu", false},
                       Case{"GarageButton", "Menu", true}}) {
            SCOPED_TRACE(std::string(set) + "/" + c.button);
            engine::Prefs::SetInt(StaticVariables::LevelTrialAwardedPrefs,
                                  std::string(set) == "TrialLevelAward_FailBtns" ? 1 : 0);
            LoadGamePlay(1);
            Frames(1);
            hud = game::ReferenceManager::Instance()->UIController.Get();
            hud->ShowFailPanel();
            ASSERT_TRUE(At(std::string("HUD/FailPanel/") + set)->activeInHierarchy());
            Press(std::string("HUD/FailPanel/") + set + "/" + c.button);
            GameObject* loading = At("HUD/LoadingBG");
            EXPECT_TRUE(loading->activeSelf());
            EXPECT_EQ(loading->GetComponent<game::Loading>()->SceneName, c.scene);
            EXPECT_EQ(StaticVariables::CameFromGamePlay_Garage, c.garage);
            StaticVariables::CameFromGamePlay_Garage = false;
        }
}

TEST_F(GamePlayTest, TheSchemeToggleSwitchesTheControlsAndShowsTheOtherScheme) {
    hud->SetControls(true);  // driving: the controls are shown
    hud->SetcontrolToRightLeftButtons();
    GameObject* iconObject = At("HUD/VehicleControls/ControlToggleBtn/Icon");
    ASSERT_NE(iconObject, nullptr);
    auto* icon = iconObject->GetComponent<engine::Image>();
    ASSERT_EQ(hud->ControlToggleBtnImg.Get(), icon);
    EXPECT_EQ(icon->sprite, hud->ControlSprite_Wheel);
    Press("HUD/VehicleControls/ControlToggleBtn");
    EXPECT_EQ(StaticVariables::currentControlid, 1);
    EXPECT_TRUE(At("HUD/VehicleControls/ControlType_Wheel")->activeSelf());
    EXPECT_FALSE(At("HUD/VehicleControls/ControlType_Buttons")->activeSelf());
    EXPECT_EQ(icon->sprite, hud->ControlSprite_Buttons);
    Press("HUD/VehicleControls/ControlToggleBtn");
    EXPECT_EQ(StaticVariables::currentControlid, 0);
    EXPECT_TRUE(At("HUD/VehicleControls/ControlType_Buttons")->activeSelf());
    EXPECT_EQ(icon->sprite, hud->ControlSprite_Wheel);
    EXPECT_NE(hud->ControlSprite_Wheel, hud->ControlSprite_Buttons);
}

TEST_F(GamePlayTest, TheObjectivePanelShowsTheThreeStarObjectives) {
    hud->ShowObjectivePanel("Take them home", "Finish", "Under two minutes", "No hits", 0.0f);
    Frames(2);
    EXPECT_TRUE(At("HUD/ObjectivePanel")->activeInHierarchy());
    EXPECT_EQ(At("HUD/ObjectivePanel/ObjectiveText")->GetComponent<engine::Text>()->text,
              "Take them home");
    const char* stars[] = {"Finish", "Under two minutes", "No hits"};
    for (int k = 0; k < 3; ++k) {
        std::string path = "HUD/ObjectivePanel/Star_" + std::to_string(k + 1) + "/Text";
        ASSERT_NE(At(path), nullptr) << path;
        EXPECT_EQ(At(path)->GetComponent<engine::Text>()->text, stars[k]) << path;
        EXPECT_TRUE(At(path)->activeInHierarchy()) << path;
    }
}

// The panels others switch (cut-scene bars, hit indicator, speed star) are
// hidden at the start and, shown, lie on the screen clear of the counters.
TEST_F(GamePlayTest, ThePanelsOthersSwitchWaitHiddenAndShowOnTheScreen) {
    struct Case {
        const char* name;
        std::function<GameObject*()> field;
    };
    const Case cases[] = {
        {"CutSceneBorder", [this] { return hud->CutSceneBorder.Get(); }},
        {"HitIndicatorPanel", [this] { return hud->HitIndicatorPanel.Get(); }},
        {"SpeedStarEarnedPanel", [this] { return hud->SpeedStarEarnedPanel.Get(); }},
    };
    GameObject* speed = At("HUD/SpeedMeterPanel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel = c.field();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel, At(std::string("HUD/") + c.name));
        EXPECT_FALSE(panel->activeSelf());
        panel->SetActive(true);
        Frames(30);  // appear animations finish
        engine::Rect r = panel->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, static_cast<float>(engine::Screen::width()) + 0.5f);
        EXPECT_LE(r.y + r.height, static_cast<float>(engine::Screen::height()) + 0.5f);
        if (std::string(c.name) != "CutSceneBorder") {
            engine::Rect s = speed->GetComponent<engine::RectTransform>()->ScreenRect();
            bool overlap = r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height &&
                           s.y < r.y + r.height;
            EXPECT_FALSE(overlap) << "covers the speed meter";
        }
        panel->SetActive(false);
    }
}

}  // namespace

// The scene's barriers stand on their places' slots the right way round: the
// boom reaches from the kerb across the way the traffic comes, and a vehicle
// held for an inspection waits before it facing the way that traffic drives.
TEST_F(GamePlayTest, TheCheckPostsAndCarParksHaveBarriersAcrossTheWayTrafficComes) {
    struct Case {
        const char* barrier;
        const char* place;
        const char* from;  // a slot the traffic comes from
        const char* to;    // a slot it goes on to, past the boom
    };
    const Case cases[] = {
        {"Checkpost", "PoliceCheckpost", "stop", "after"},
        {"CheckpostNorth", "PoliceCheckpostNorth", "stop", "after"},
        {"ParkingHarbour", "ParkingHarbour", "entry", "gate"},
        {"ParkingCentral", "ParkingCentral", "entry", "gate"},
        {"ParkingStation", "ParkingStation", "entry", "gate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barrier);
        GameObject* barrier = At(std::string("Environment/Barriers/") + c.barrier + "/Barrier");
        ASSERT_NE(barrier, nullptr);
        ASSERT_NE(barrier->GetComponent<game::BarrierTrigger>(), nullptr);
        const std::string places = std::string("City/Places/") + c.place + "/";
        GameObject* from = At(places + c.from);
        GameObject* to = At(places + c.to);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        const engine::Transform& post = barrier->transform();
        engine::Vector3 way = to->transform().position() - from->transform().position();
        way.y = 0;
        way = way.Normalized();
        engine::Vector3 arm = post.TransformDirection(engine::Vector3::Right());
        engine::Vector3 toLane = from->transform().position() - post.position();
        if (std::string(c.to) == "after") {
            // Across the lanes: the kerb lane's stop is on the arm's side.
            EXPECT_GT(engine::Vector3::Dot(arm, toLane), 0.0f);
            EXPECT_LT(std::fabs(engine::Vector3::Dot(arm, way)), 0.05f);
        }
        GameObject* pose = barrier->transform().Find("ParkPoses/CityBus");
        ASSERT_NE(pose, nullptr);
        EXPECT_GT(engine::Vector3::Dot(pose->transform().forward(), way), 0.6f)
            << "the held vehicle faces the way it goes";
        EXPECT_LT(engine::Vector3::Dot(pose->transform().position() - post.position(), way), 0.0f)
            << "and waits before the boom";
    }
}
