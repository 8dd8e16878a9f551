/*
 * Checks what a press does on a button that carries a ClickSound. With a music object present, the
 * press starts the click source held by its BGMusicController; with none, the press still reaches
 * the button's own listeners. The two objects are built by hand and share no reference, so the
 * sound has to find the music object by itself.
 */
#include "game/menus/ClickSound.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "game/menus/BGMusicController.h"
#include "support/GameFixture.h"

namespace {

class ClickSoundTest : public testing_support::GameFixture {};

// Every press clicks, a tap's or a key's, and only a press.
TEST_F(ClickSoundTest, APressedButtonClicksOnTheMusicObjectsClickSource) {
    engine::GameObject* music = engine::GameObject::Create("Music");
    // The source and the clip are assigned while the object is inactive, so they are in place when
    // it is activated.
    music->SetActive(false);
    auto* click = engine::GameObject::Create("Click", music)->AddComponent<engine::AudioSource>();
    auto* bg = music->AddComponent<game::BGMusicController>();
    bg->ClickAS = click;
    bg->Click_AudioClip = engine::AudioClip::Load("Click");
    music->SetActive(true);

    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<game::ClickSound>();
    Frames(1);
    EXPECT_FALSE(click->isPlaying());
    button->Press();
    EXPECT_TRUE(click->isPlaying());
}

TEST_F(ClickSoundTest, WithoutTheMusicObjectAPressIsStillAPress) {
    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<game::ClickSound>();
    int presses = 0;
    button->onClick.AddListener([&presses] { ++presses; });
    button->Press();
    EXPECT_EQ(presses, 1);
}

}  // namespace
