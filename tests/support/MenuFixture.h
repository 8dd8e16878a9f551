#pragma once
#include <string>
#include <vector>

#include "game/services/analytics/RewardAdType.h"
#include "support/GameFixture.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace game {
class MainMenuController;
class ModesController;
class LevelSelectionController;
class VehicleSelectionController;
}  // namespace game

namespace testing_support {

// The real menu scene over the game's data and a fresh save, driven through
// its buttons' own operations (what a tap, Enter or a pad's A does).
class MenuFixture : public GameFixture {
protected:
    void TearDown() override;

    // Loads the menu and lets it start (a couple of frames).
    void OpenMenu();
    // The same as a program start does it: the privacy policy may open by itself.
    void OpenMenuAfterStartUp();
    // A player who has played before and seen what a first visit shows.
    void SeasonedPlayer();

    static engine::GameObject* Object(const std::string& path);
    static bool Shown(const std::string& path);
    // Presses the button at `path` as a tap would; fails the test if it cannot be pressed.
    static void Press(const std::string& path);
    static engine::Button* ButtonAt(const std::string& path);
    static std::string TextOf(const std::string& path);

    game::MainMenuController& Menu();
    game::VehicleSelectionController& Garage();
    game::LevelSelectionController& Grid();
    game::ModesController& Modes();

    // The rewarded advert of `purpose` watched to the end: the reward as the
    // advert's callback would deliver it, and the time it takes to arrive.
    void EarnReward(game::RewardAdType purpose);
    // Frames until the gameplay scene is up (through the loading screen).
    bool ReachedGamePlay(float maxSeconds = 20);

    // Every address the menu handed to the link opener.
    std::vector<std::string> opened_;
};

}  // namespace testing_support
