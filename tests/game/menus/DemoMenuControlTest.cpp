/*
 * Checks the demo menu's buttons against a running gameplay scene. The fixture loads the scene,
 * then adds a DemoMenuControl with a panel and an audio listener of its own, and takes the HUD
 * from the reference manager. Opening the menu stops time and sound, and going back restores both.
 * Loading or restarting a scene is handed to the HUD's loading screen, whose scene name tells
 * where it leads.
 */
#include "game/menus/DemoMenuControl.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/menus/Loading.h"
#include "support/GameFixture.h"

namespace {

class DemoMenuControlTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The gameplay scene has to be up first, because the HUD is read from its reference
        // manager at the end of this method.
        LoadGamePlay(0);
        Frames(1);
        engine::GameObject* go = engine::GameObject::Create("DemoMenu");
        demo_ = go->AddComponent<game::DemoMenuControl>();
        panel_ = engine::GameObject::Create("MenuPanel", go);
        panel_->SetActive(false);
        demo_->MenuPanel = panel_;
        listener_ = go->AddComponent<engine::AudioListener>();
        demo_->AudioL = listener_;
        hud_ = game::ReferenceManager::Instance()->UIController.Get();
    }
    game::DemoMenuControl* demo_ = nullptr;
    engine::GameObject* panel_ = nullptr;
    engine::AudioListener* listener_ = nullptr;
    game::UIController* hud_ = nullptr;
};

TEST_F(DemoMenuControlTest, TheMenuPausesTheGameBehindItAndBackResumes) {
    demo_->MenuPressed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_FALSE(listener_->enabled());
    demo_->BackPressed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_TRUE(listener_->enabled());
}

TEST_F(DemoMenuControlTest, LoadingASceneGoesThroughTheHudsLoadingScreen) {
    ASSERT_NE(hud_, nullptr);
    demo_->MenuPressed();
    demo_->LoadScene("Menu");
    EXPECT_FALSE(panel_->activeSelf());
    engine::GameObject* loading = hud_->LoadingBG.Get();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(loading->GetComponent<game::Loading>()->SceneName, "Menu");
    // A HUD panel that is not assigned is skipped; those that exist must not stay open with the
    // loading screen.
    for (auto* p : {&hud_->CompletePanel, &hud_->FailPanel, &hud_->PausePanel})
        if (engine::GameObject* g = p->Get()) {
            EXPECT_FALSE(g->activeSelf()) << g->name;
        }
}

TEST_F(DemoMenuControlTest, RestartLoadsTheGameplaySceneAgain) {
    // The menu was never opened here, so a restart must not depend on that.
    demo_->RestartScene();
    EXPECT_EQ(hud_->LoadingBG->GetComponent<game::Loading>()->SceneName, hud_->GamePlay_SceneName);
}

}  // namespace
