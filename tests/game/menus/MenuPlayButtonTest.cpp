/*
 * Follows the way from the menu into play: a tap on the real Menu scene has to swap the main panel
 * for the loading screen and end in the GamePlay scene, and the splash has to hand its music
 * object on to the menu. Two tests load real scenes and step frames until the expected scene is
 * active; the third builds bare objects and calls the press handler directly. Scene changes take
 * an unknown number of frames, so the waits are loops with an upper limit.
 */
#include "game/menus/MenuPlayButton.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/BGMusicController.h"
#include "support/GameFixture.h"

namespace {

class UIMenuPlayButtonTest : public testing_support::GameFixture {};

// The menu's play button, pressed the way a finger does, without a window.
TEST_F(UIMenuPlayButtonTest, ATapOnPlayShowsTheLoadingScreenAndLeadsIntoTheCity) {
    engine::Screen::Reset();
    Load("Menu");
    engine::GameObject* play = engine::GameObject::Find("MenuCanvas/MainPanel/PlayButton");
    ASSERT_NE(play, nullptr);
    engine::Vector2 at = play->GetComponent<engine::RectTransform>()->ScreenRect().center();
    engine::FrameDriver driver(eng());
    for (int k = 0; k < 30; ++k) driver.Frame(1.0f / 60.0f);  // the panel has popped up
    auto& input = eng().Subsystem<engine::InputSystem>();
    // Down and up are queued before the same frame, so a single Frame call has to turn the pair
    // into a click.
    input.QueuePointerDown(0, at);
    input.QueuePointerUp(0, at);
    driver.Frame(1.0f / 60.0f);
    engine::GameObject* loading =
        engine::GameObject::Find("MenuCanvas")->transform().Find("Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(
        engine::GameObject::Find("MenuCanvas")->transform().Find("MainPanel")->activeSelf());
    bool inCity = false;
    // At most 600 frames of 1/60 s, ten seconds of game time; the loop ends early once GamePlay is
    // active, and a load that never finishes fails the test instead of hanging it.
    for (int k = 0; k < 60 * 10 && !inCity; ++k) {
        driver.Frame(1.0f / 60.0f);
        inCity = engine::SceneManager::ActiveSceneName() == "GamePlay";
    }
    EXPECT_TRUE(inCity);
}

TEST_F(UIMenuPlayButtonTest, WithoutALoadingScreenAPressLeavesTheMenuAlone) {
    engine::GameObject* panel = engine::GameObject::Create("MainPanel");
    engine::GameObject* loading = engine::GameObject::Create("Loading");
    loading->SetActive(false);
    auto* b = engine::GameObject::Create("Play")->AddComponent<game::MenuPlayButton>();
    b->MainPanel = panel;
    // Loading is still null for this first press, and the panel must not be hidden with nothing to
    // put in its place.
    b->OnPlayPressed();
    EXPECT_TRUE(panel->activeSelf()) << "no loading screen: the menu must stay usable";
    b->Loading = loading;
    b->OnPlayPressed();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
}

// From the splash into the menu, the music object that came with the splash
// plays the menu track.
TEST_F(UIMenuPlayButtonTest, TheMenuStartsTheMenuTrack) {
    Load("Splash");
    for (int k = 0; k < 60 * 10 && engine::SceneManager::ActiveSceneName() != "Menu"; ++k)
        Frames(1);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
    Frames(2);
    game::BGMusicController* music = game::BGMusicController::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->MusicSource(), nullptr);
    // Clips are compared by name, so what counts is the track and not which clip object holds it.
    EXPECT_EQ(music->MusicSource()->clip.name(), music->MenuClip.name());
    EXPECT_TRUE(music->MusicSource()->isPlaying());
}

}  // namespace
