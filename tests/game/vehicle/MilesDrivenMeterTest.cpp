#include "game/vehicle/MilesDrivenMeter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;
using game::StaticVariables;

int Miles() {
    return engine::Prefs::GetInt("TotalMilesDriven");
}
int Achievement(int n) {
    return engine::Prefs::GetInt("AchievementPrefs" + std::to_string(n));
}

// A meter watching a bare vehicle object that the test moves by hand.
class MilesDrivenMeterTest : public testing_support::GameFixture {
protected:
    void Build(Vector3 start = {0, 0, 0}) {
        vehicle = engine::GameObject::Create("Bus");
        vehicle->transform().SetPosition(start);
        meter =
            engine::GameObject::Create("MilesDrivenMeter")->AddComponent<game::MilesDrivenMeter>();
        meter->CurrentVehicle = vehicle;  // no orchestrator here
        Frames(1);
    }
    // Puts the vehicle at `p` for at least one physics step.
    void DriveTo(Vector3 p) {
        vehicle->transform().SetPosition(p);
        eng().Frame(0.021f);
    }
    engine::GameObject* vehicle = nullptr;
    game::MilesDrivenMeter* meter = nullptr;
};

TEST_F(MilesDrivenMeterTest, EachThresholdFromTheLastAnchorCountsOne) {
    Build({5, 0, 5});
    EXPECT_EQ(meter->initialPos, Vector3(5, 0, 5));
    DriveTo({5, 0, 104.9f});
    EXPECT_EQ(Miles(), 0);
    DriveTo({5, 0, 105});
    EXPECT_EQ(Miles(), 1);
    EXPECT_EQ(meter->initialPos, Vector3(5, 0, 105));
    // Straight-line distance from the new anchor, not the distance covered.
    DriveTo({5, 0, 60});
    DriveTo({5, 0, 150});
    EXPECT_EQ(Miles(), 1);
    DriveTo({5, 0, 205});
    EXPECT_EQ(Miles(), 2);
    // The total is kept across levels: it is saved.
    EXPECT_EQ(engine::Prefs::GetInt("TotalMilesDriven"), 2);
}

TEST_F(MilesDrivenMeterTest, CirclingCloseToTheAnchorNeverCounts) {
    // A circle through the anchor with a radius under half the threshold:
    // no point of it is a threshold away from the anchor.
    const float radius = 49.9f;
    Build({radius, 0, 0});
    for (int lap = 0; lap < 3; ++lap)
        for (int k = 0; k <= 72; ++k) {
            float a = static_cast<float>(k) * 5.0f * 3.14159265f / 180.0f;
            DriveTo({radius * std::cos(a), 0, radius * std::sin(a)});
        }
    EXPECT_EQ(Miles(), 0);
}

TEST_F(MilesDrivenMeterTest, AchievementsOnlyOnTheExactTotals) {
    struct Case {
        int before;
        int flag;  // the achievement earned, or -1
    } cases[] = {{98, -1},  {99, 2},  {100, -1}, {148, -1}, {149, 4},
                 {150, -1}, {199, 5}, {200, -1}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        for (int n : {2, 4, 5}) engine::Prefs::SetInt("AchievementPrefs" + std::to_string(n), 0);
        engine::Prefs::SetInt("TotalMilesDriven", c.before);
        Build();
        DriveTo({0, 0, 100});
        EXPECT_EQ(Miles(), c.before + 1);
        for (int n : {2, 4, 5}) EXPECT_EQ(Achievement(n), n == c.flag ? 1 : 0) << n;
    }
}

TEST_F(MilesDrivenMeterTest, ANonPositiveThresholdCountsNothing) {
    vehicle = engine::GameObject::Create("Bus");
    meter = engine::GameObject::Create("Meter")->AddComponent<game::MilesDrivenMeter>();
    meter->CurrentVehicle = vehicle;
    meter->MileDisThreshold = 0;
    Frames(3);
    DriveTo({0, 0, 500});
    EXPECT_EQ(Miles(), 0);
}

// In the real scene: placing the vehicle at the level's start is no driving.
TEST_F(MilesDrivenMeterTest, TheLevelStartIsNotCounted) {
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        LoadGamePlay(mode);
        Seconds(2.0f);
        auto* refs = game::ReferenceManager::Instance();
        auto* m = dynamic_cast<game::MilesDrivenMeter*>(refs->MilesDrivenMeter.Get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->CurrentVehicle.Get(), refs->GameManager->CurrentVehicle.Get());
        EXPECT_EQ(Miles(), 0);
    }
}

}  // namespace
