/*
 * Calls the settings component of a running Career level 1 directly and checks what it does to the
 * stops and the guide paths. The path tests put a recorder on the objects they follow, clear the
 * shared call log, make one call and compare the entries in order, so a wrong order of switching
 * fails as well as a wrong end state.
 */
#include "game/levels/LevelGenericSettings.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/passengers/StopController.h"
#include "support/LevelFixture.h"
#include "support/TestComponents.h"

namespace {

using coretest::CallLog;
using engine::GameObject;

// The settings of Career level 1, in its running level.
class LevelGenericSettingsTest : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadGamePlay(0, 0);
        // Lets the level's start step finish its own move of the stops. The tests run no further
        // frames, so the path reset that the level makes a second later stays out of their logs.
        Frames(1);
        s = Level()->GetComponent<game::LevelGenericSettings>();
    }
    void Watch(GameObject* o, const std::string& label) {
        // The label applies to the next recorder created, so it has to be set before AddComponent.
        coretest::TestRecorder::SetNextLabel(label);
        o->AddComponent<coretest::TestRecorder>();
    }
    game::LevelGenericSettings* s = nullptr;
};

TEST_F(LevelGenericSettingsTest, MovesBothStopsToItsPosesWithTheirHeadings) {
    s->PickStopPos->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    s->DropStopPos->transform().SetRotation(engine::Quaternion::Euler(0, -45, 0));
    s->SetPickDropPositions(Stops());
    EXPECT_NEAR(Stops()->PickUpStop->transform().eulerAngles().y, 90, 1e-3);
    // The heading of -45 reads back as 360 - 45 = 315.
    EXPECT_NEAR(Stops()->DropStop->transform().eulerAngles().y, 315, 1e-3);
    EXPECT_LT(engine::Vector3::Distance(Stops()->DropStop->transform().position(),
                                        s->DropStopPos->transform().position()),
              1e-4f);
    s->SetPickDropPositions(nullptr);  // no stop controller: nothing to move
}

TEST_F(LevelGenericSettingsTest, ThePathResetHidesTheDropPathAndRestartsThePickUpPath) {
    s->PathToDrop->SetActive(true);
    // Put in the opposite state so that the reset has a change to make.
    Gm()->FuelStationsIndicators->SetActive(false);
    Watch(s->PathToDrop.Get(), "drop");
    Watch(s->PathToPickUp.Get(), "pick");
    Watch(Gm()->FuelStationsIndicators.Get(), "fuel");
    CallLog().clear();
    s->SetExtPathsFal();
    EXPECT_EQ(coretest::CallsOf({"OnEnable", "OnDisable"}),
              (std::vector<std::string>{"drop.OnDisable", "pick.OnDisable", "fuel.OnEnable",
                                        "pick.OnEnable"}));
}

TEST_F(LevelGenericSettingsTest, TheIntroEndRestartsOnlyAPickUpPathThatIsShowing) {
    Watch(s->PathToPickUp.Get(), "pick");
    CallLog().clear();
    s->OnStartAnimComplete();
    EXPECT_EQ(coretest::CallsOf({"OnEnable", "OnDisable"}),
              (std::vector<std::string>{"pick.OnDisable", "pick.OnEnable"}));
    s->PathToPickUp->SetActive(false);
    CallLog().clear();
    s->OnStartAnimComplete();
    EXPECT_FALSE(s->PathToPickUp->activeSelf());
    // An empty log also rules out a switch on and off again, which the end state alone would not
    // show.
    EXPECT_TRUE(CallLog().empty());
}

}  // namespace
