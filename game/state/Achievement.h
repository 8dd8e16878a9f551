#pragma once

namespace game {

// The achievements the game can earn, by their index in the saved keys
// ("AchievementPrefs" + index, "AchievementClaimedPrefs" + index). Start-up
// makes keys for exactly these; the achievements panel's rows follow this
// order.
enum class Achievement : int {
    FirstCareerLevel = 0,   // the first Career (or classic) level completed
    ThreeRefuels = 1,       // "TotalFuelTanksFilled" reaches 3
    Drove100 = 2,           // "TotalMilesDriven" reaches 100
    CareerLevel3 = 3,       // Career level 3 (or classic level 4) completed
    Drove150 = 4,           // "TotalMilesDriven" reaches 150
    Drove200 = 5,           // "TotalMilesDriven" reaches 200
    Hit50Obstacles = 6,     // "TotalObstaclesHit" reaches 50
    TwentyFiveRefuels = 7,  // "TotalFuelTanksFilled" reaches 25
    CareerLevel8 = 8,       // Career level 8 completed
    Hit75Obstacles = 9,     // "TotalObstaclesHit" reaches 75
};

// How many achievements there are: one past the last index.
constexpr int kAchievementCount = static_cast<int>(Achievement::Hit75Obstacles) + 1;

}  // namespace game
