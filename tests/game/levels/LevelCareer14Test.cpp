/*
 * Plays level 14 against its hurdles and checks the hit counter, the hurdle layout, the failure at
 * the limit and the report of a bad limit. Start loads level index 13 and starts the engine, after
 * which Hurdles lists the level's own hurdles and Touch puts one against the bus. Physics then
 * reports the contact, and the tests read the result from the shared counters in StaticVariables
 * and from the HUD. Touches have to be more than a second apart for each to count.
 */
#include "game/levels/LevelCareer14.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/state/StaticVariables.h"
#include "packages/roads/City.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 14 on its real template: the hurdles along its way and the hit
// counter that ends it.
class LevelCareer14Test : public testing_support::LevelFixture {
protected:
    void Start() {
        LoadGamePlay(0, 13);
        ASSERT_NE(Script<game::LevelCareer14>(), nullptr);
        Frames(1);
        StartEngine();
    }
    std::vector<GameObject*> Hurdles() {
        std::vector<GameObject*> out;
        // Hurdles outside the level may carry the same tag, so only those under the level are
        // kept.
        for (GameObject* h : GameObject::FindGameObjectsWithTag("Hurdle"))
            if (h->transform().IsChildOf(*Level())) out.push_back(h);
        return out;
    }
    // Puts one of the level's hurdles inside the front of the bus: they touch
    // in the next step.
    void Touch(GameObject* hurdle) {
        // The hurdle spends a frame switched off before it moves, so it does not sweep along the
        // road to the bus.
        hurdle->SetActive(false);
        Frames(1);
        GameObject* bus = Gm()->CurrentVehicle.Get();
        // The point is in the bus's own axes, half a unit up and 4.5 ahead, so it fits whatever
        // way the bus faces.
        hurdle->transform().SetPosition(bus->transform().TransformPoint({0, 0.5f, 4.5f}));
        // Speed left over from an earlier knock would carry the hurdle away from the bus.
        hurdle->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        hurdle->SetActive(true);
        Frames(2);
    }
    // The text may sit on a child, so the first one that is not empty is used. With none, the
    // empty result fails the comparison without a crash.
    std::string ReasonText() {
        for (engine::Text* t : Hud()->FailReason_HurdleHit->GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) return t->text;
        return {};
    }
};

TEST_F(LevelCareer14Test, ShowsTheHitCounterFromTheStartWithNoTraffic) {
    Start();
    auto* script = Script<game::LevelCareer14>();
    EXPECT_EQ(script->Row().traffic, game::LevelRow::Traffic::Never);
    EXPECT_EQ(SV::TotalHitsAllowed, script->totalHitsAllowed);
    // The first check ties the shared limit to the script, this one to the template's value.
    EXPECT_EQ(SV::TotalHitsAllowed, 3);
    EXPECT_TRUE(Hud()->HitCounterPanel->activeSelf());
    EXPECT_EQ(Hud()->HitCounterTxt->text, "00 / 03");
    // Seven seconds give a late start of traffic time to show itself; for this level it must not
    // come.
    Seconds(7.0f);
    EXPECT_FALSE(game::ReferenceManager::Instance()->CreateAI->enabled());
}

TEST_F(LevelCareer14Test, TheHurdlesStandOnTheRoadBeforeEachStop) {
    Start();
    std::vector<GameObject*> hurdles = Hurdles();
    // Eight cones and a barrier before each of the two stops.
    ASSERT_EQ(hurdles.size(), 18u);
    auto* city = packages::City::Instance();
    for (const char* stop : {"CanalSide/kerb", "HarbourQuay/kerb"}) {
        packages::City::Lookup kerb = city->Resolve(stop);
        ASSERT_TRUE(kerb.ok()) << kerb.error;
        int near = 0;
        for (GameObject* h : hurdles) {
            engine::Vector3 p = h->transform().position();
            float d = engine::Vector3::Distance(p, kerb.pose.position);
            // A hurdle within 100 units of a kerb counts as that stop's, and its height may differ
            // from the kerb's by less than half a unit.
            if (d < 100.0f) {
                ++near;
                EXPECT_LT(std::abs(p.y - kerb.pose.position.y), 0.5f) << h->name << " floats";
            }
        }
        // Nine at each of the two stops accounts for all 18.
        EXPECT_EQ(near, 9) << stop;
    }
}

TEST_F(LevelCareer14Test, HitsBelowTheLimitOnlyCount) {
    Start();
    std::vector<GameObject*> hurdles = Hurdles();
    // The indexing below does not check its range, so the count is tested first.
    ASSERT_GE(hurdles.size(), 2u);
    Touch(hurdles[0]);
    Seconds(1.1f);  // the vehicle's hit guard lifts after a second
    Touch(hurdles[1]);
    EXPECT_EQ(SV::CurrentHits, 2);
    EXPECT_EQ(Hud()->HitCounterTxt->text, "02 / 03");
    // A failure is not shown at once, so the test waits before it takes the panel's absence as
    // proof.
    Seconds(8.0f);
    EXPECT_FALSE(Hud()->FailPanel->activeInHierarchy());
}

TEST_F(LevelCareer14Test, TheThirdHitFailsWithTheHurdleReason) {
    Start();
    std::vector<GameObject*> hurdles = Hurdles();
    ASSERT_GE(hurdles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Touch(hurdles[static_cast<size_t>(i)]);
        // The wait outlasts the one-second guard, so three touches count as three hits and not
        // fewer.
        Seconds(1.1f);
    }
    EXPECT_EQ(SV::CurrentHits, 3);
    ASSERT_TRUE(RunUntil([&] { return Hud()->FailPanel->activeInHierarchy(); }, 10.0f));
    EXPECT_TRUE(Hud()->FailReason_HurdleHit->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_OutOfTime->activeSelf());
    EXPECT_EQ(ReasonText(), "Too many hits");
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

TEST_F(LevelCareer14Test, NoAllowedHitsIsReported) {
    engine::LogCapture log;
    // The copy differs in one value, a limit of zero, which is below the smallest one allowed.
    CopyTemplate("levels/career/LevelCareer14", "levels/test/NoHits", "\"totalHitsAllowed\": 3",
                 "\"totalHitsAllowed\": 0");
    // The level table has to name the copy before the load; the capture above is already
    // listening.
    SetCareerLevel(13, "levels/test/NoHits");
    LoadGamePlay(0, 13);
    EXPECT_TRUE(log.Contains("totalHitsAllowed must be at least 1"));
}

}  // namespace
