/*
 * Takes a camera rig through its timed end, an early switch-off and a run without the timed fade.
 * While the rig is on, the main camera is disabled and the cut-scene border shows; once it goes
 * off, both are put back. The shared counter follows OnAnimComplete, which has to fire once per
 * enabling, whichever way the run ends.
 */
#include "game/presentation/AnimCamContoller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class AnimCamContollerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The scene is loaded before ReferenceManager is used below. The rig is then built
        // inactive, so its life time and listener are in place before a test enables it.
        LoadGamePlay(0);
        border = GameObject::Create("CutSceneBorder");
        border->SetActive(false);
        game::ReferenceManager::Instance()->UIController->CutSceneBorder = border;
        rigObject = GameObject::Create("IntroRig");
        rigObject->SetActive(false);
        rig = rigObject->AddComponent<game::AnimCamContoller>();
        rig->AnimLifeTime = 2.0f;
        // Counted through shared state: shutdown may still switch the rig off.
        rig->OnAnimComplete.AddListener([n = completions] { ++*n; });
    }
    engine::Camera* MainCam() { return game::ReferenceManager::Instance()->MainCam.Get(); }

    GameObject* border = nullptr;
    GameObject* rigObject = nullptr;
    game::AnimCamContoller* rig = nullptr;
    // The listener holds its own reference, so the counter survives the fixture's members if the
    // event fires during teardown.
    std::shared_ptr<int> completions = std::make_shared<int>(0);
};

TEST_F(AnimCamContollerTest, CompletesOnceOnTimeAndHandsTheCameraBack) {
    rigObject->SetActive(true);
    EXPECT_FALSE(MainCam()->enabled());
    EXPECT_TRUE(border->activeSelf());
    // Life time 2 less the half-second fade gives 1.5. The waits below stop at 1.4, 1.6 and 2.1
    // seconds, on either side of that trigger and then past the end.
    EXPECT_FLOAT_EQ(rig->FadeOutTriggerTime, 1.5f);
    Seconds(1.4f);
    EXPECT_EQ(*completions, 0);
    Seconds(0.2f);
    EXPECT_EQ(*completions, 1);  // the fade half a second before the end
    EXPECT_TRUE(rigObject->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(rigObject->activeSelf());  // life time over
    EXPECT_EQ(*completions, 1);
    EXPECT_TRUE(MainCam()->enabled());
    EXPECT_FALSE(border->activeSelf());
}

TEST_F(AnimCamContollerTest, SwitchedOffEarlyReportsOnceAndNeverLater) {
    rigObject->SetActive(true);
    Seconds(0.5f);
    rigObject->SetActive(false);
    EXPECT_EQ(*completions, 1);
    EXPECT_TRUE(MainCam()->enabled());
    // Runs past both the 1.5 s trigger and the 2 s end of the cancelled run; a timer left over
    // from it would raise the count to 2.
    Seconds(3.0f);
    EXPECT_EQ(*completions, 1);

    rigObject->SetActive(true);  // each enabling reports once more
    Seconds(3.0f);
    EXPECT_EQ(*completions, 2);
}

TEST_F(AnimCamContollerTest, WithoutTheTimedEndItReportsWhenItSwitchesItselfOff) {
    rig->FadeOutOnEnd = false;
    rigObject->SetActive(true);
    // Already past 1.5 s, where the fade would have reported. With FadeOutOnEnd off, the report
    // comes with the switch-off at 2 s.
    Seconds(1.9f);
    EXPECT_EQ(*completions, 0);
    Seconds(0.2f);
    EXPECT_EQ(*completions, 1);
    EXPECT_FALSE(rigObject->activeSelf());
}

}  // namespace
