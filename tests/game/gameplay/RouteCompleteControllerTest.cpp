/*
 * Checks the payment, counting, stars and count-up of a panel that shows after each open-world
 * route. SetUp installs a counting ad mediation, loads the scene and makes the panel hidden. Each
 * Show then pays at once, without waiting for a frame, and restarts the count-up, so one panel
 * serves many routes. The tests set the route and passenger counters first, call Show, and read
 * Prefs, StaticVariables and the texts.
 */
#include "game/gameplay/RouteCompleteController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/services/ads/AdMob_Tarn.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::RouteCompleteController;
using SV = game::StaticVariables;

// Counts the banner requests the panel makes.
class CountingMediation : public game::AdMob_Tarn::Mediation {
public:
    // The count is shared with the fixture, which reads it through its own pointer after the panel
    // has asked for the banner to be hidden.
    explicit CountingMediation(std::shared_ptr<int> hides) : hides_(std::move(hides)) {}
    void ShowBanner() override {}
    void HideBanner() override { ++*hides_; }
    void ShowRectBanner() override {}
    void HideRectBanner() override {}
    void ShowInterstitial() override {}
    void ShowRewarded() override {}

private:
    std::shared_ptr<int> hides_;
};

// The open-world scene with its stand-in level off and a route-completed
// panel made in code (the scene has none yet), hidden until Show.
class RouteCompleteControllerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // The base class is set up first here and torn down last below, so the scene exists for
        // the whole life of what this fixture adds.
        GameFixture::SetUp();
        game::AdMob_Tarn::SetMediation(&mediation_);
        LoadGamePlay(3);
        game::ReferenceManager::CurrentGameManager()->CurrentLevel->SetActive(false);
        Frames(1);
        panel = GameObject::Create("RouteCompletedPanel");
        // Hidden before the controller is added, because showing the panel is what pays; the
        // rewards and labels must be in place by then.
        panel->SetActive(false);
        rc = panel->AddComponent<RouteCompleteController>();
        rc->RouteRewardConstant = 100;
        rc->RouteRewardFactor = 50;
        rc->hpBonusFactor = 10;
        rc->initialDelay = 0.5f;
        rc->timeToLerp = 1.0f;
        rc->TotalRoutesCompText = Label("Routes");
        rc->RouteRewardText = Label("RouteReward");
        rc->HappyPassengersText = Label("Happy");
        rc->RewardFactorText = Label("Factor");
        rc->RouteTotalRewardText = Label("Total");
        // The loop takes the addresses of the three fields so that it can fill each with its own
        // hidden star.
        for (auto* star : {&rc->Star_1, &rc->Star_2, &rc->Star_3}) {
            GameObject* g = GameObject::Create("Star", panel);
            g->SetActive(false);
            *star = g;
        }
    }
    void TearDown() override {
        // The mediation is a member of this fixture, so the global pointer to it is cleared before
        // the fixture goes away.
        game::AdMob_Tarn::SetMediation(nullptr);
        GameFixture::TearDown();
    }
    engine::Text* Label(const std::string& name) {
        return GameObject::Create(name, panel)->AddComponent<engine::Text>();
    }
    // A route ends: the panel shows (and is hidden again by its continue button).
    void Show() { panel->SetActive(true); }
    void Continue() { panel->SetActive(false); }
    static int Cash() { return engine::Prefs::GetInt(SV::CashPrefs); }

    // Must stay above mediation_: members are initialised in the order they are declared, and
    // mediation_ copies this pointer.
    std::shared_ptr<int> hides_ = std::make_shared<int>(0);
    CountingMediation mediation_{hides_};
    GameObject* panel = nullptr;
    RouteCompleteController* rc = nullptr;
};

// The reward is 100 + 3 x 50 + 4 x 10 = 290. The factor multiplies the routes of this scene, 3,
// and not the saved lifetime count, which only goes from 6 to 7.
TEST_F(RouteCompleteControllerTest, ThirdRouteOfTheScenePaysConstantPlusRoutesPlusPassengers) {
    engine::Prefs::SetInt(SV::TotalRoutesOWPrefs, 6);
    SV::CurrentRouteCounter = 3;
    SV::totalPassengers = 4;
    Show();

    EXPECT_EQ(rc->currentLevelReward, 290);
    EXPECT_EQ(Cash(), 290);
    EXPECT_EQ(engine::Prefs::GetInt(SV::TotalRoutesOWPrefs), 7);
    EXPECT_EQ(SV::TotalRoutesOpenWorld, 7);
    EXPECT_EQ(rc->TotalRoutesCompText->text, "07");
    EXPECT_EQ(rc->HappyPassengersText->text, "04");
    EXPECT_EQ(rc->RewardFactorText->text, "x10");
    EXPECT_EQ(rc->RouteRewardText->text, "0");
    EXPECT_EQ(rc->RouteTotalRewardText->text, "0");
    EXPECT_EQ(*hides_, 1) << "the banner goes while the panel shows";
    EXPECT_EQ(GameObject::Find("HUD/CashText")->GetComponent<engine::Text>()->text, "290");

    // The delay is 0.5 s and the count-up lasts 1 s, so these waits look before it, about halfway
    // through it and after its end.
    Seconds(0.4f);
    EXPECT_FALSE(rc->AllowLerp);
    Seconds(0.6f);
    EXPECT_TRUE(rc->AllowLerp);
    int midway = std::stoi(rc->RouteTotalRewardText->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 290);
    Seconds(1.1f);
    EXPECT_FALSE(rc->AllowLerp);
    // The route part alone is 100 + 150 = 250; the 40 for passengers appears only in the total.
    EXPECT_EQ(rc->RouteRewardText->text, "250");
    EXPECT_EQ(rc->RouteTotalRewardText->text, "290");
    EXPECT_EQ(Cash(), 290) << "the count-up is display only";
}

// The same panel is shown three times and pays each time: 100 + 50, then 100 + 100 + 30, then 100
// + 150 + 120. The running totals catch a route that is skipped or paid twice.
TEST_F(RouteCompleteControllerTest, EveryRouteIsPaidAndCountedOnItsOwn) {
    struct Route {
        int picked, passengers, paid;
    } routes[] = {{1, 0, 150}, {2, 3, 230}, {3, 12, 370}};
    int total = 0;
    int count = 0;
    for (const Route& r : routes) {
        SV::CurrentRouteCounter = r.picked;
        SV::totalPassengers = r.passengers;
        Show();
        total += r.paid;
        ++count;
        EXPECT_EQ(rc->currentLevelReward, r.paid) << r.picked;
        EXPECT_EQ(Cash(), total) << r.picked;
        EXPECT_EQ(engine::Prefs::GetInt(SV::TotalRoutesOWPrefs), count);
        EXPECT_EQ(rc->TotalRoutesCompText->text, SV::ToDualDigit(count));
        // The previous count-up is reset by the new showing.
        EXPECT_FALSE(rc->AllowLerp);
        EXPECT_FLOAT_EQ(rc->t, 0.0f);
        // Two seconds cover the delay and the whole count-up, 1.5 s together, so the next showing
        // begins from a finished one.
        Seconds(2.0f);
        EXPECT_EQ(rc->RouteTotalRewardText->text, std::to_string(r.paid));
        Continue();
    }
    // One banner request for each showing, none from hiding the panel or loading the scene.
    EXPECT_EQ(*hides_, 3);
}

TEST_F(RouteCompleteControllerTest, EveryRouteEarnsAllThreeStars) {
    // The scene start cleared them; making the panel sets them all.
    ASSERT_FALSE(SV::star_2_Earned || SV::star_3_Earned);
    // SetUp has already added the controller to the hidden panel while the flags were still clear,
    // so they change at this first showing.
    Show();
    EXPECT_TRUE(SV::star_1_Earned);
    EXPECT_TRUE(SV::star_2_Earned);
    EXPECT_TRUE(SV::star_3_Earned);
    EXPECT_TRUE(rc->Star_1->activeSelf());
    EXPECT_TRUE(rc->Star_2->activeSelf());
    EXPECT_TRUE(rc->Star_3->activeSelf());
}

}  // namespace
