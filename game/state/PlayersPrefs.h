#pragma once
#include "engine/object/Component.h"

namespace game {

// Creates the missing saved-progress keys when the program starts and offers
// the cash operations. Sits in the splash scene so it runs before the menu.
// The counts come from the scene; keys are made for at most the game's
// achievement list (kAchievementCount) and a garage's worth of vehicles.
class PlayersPrefs : public engine::Component {
public:
    bool isTesting = false;
    int totalVehicles = 1;
    int totalDeliveryVehicles = 1;
    int totalAchievements = 1;
    int startingCash = 0;
    int TargetFPS = 60;

    static int GetCash();
    // Both refresh the live cash display; neither clamps the result.
    static void CreditCash(int cashValue);
    static void DebitCash(int cashValue);
    // The chosen control scheme (0 buttons, 1 wheel) into the run state and
    // the save; returns whether it is the wheel. The HUD and the settings
    // panel each switch their own scheme objects after it.
    static bool SaveControlScheme(int id);

    // Writes each default only when its key is missing; never changes a value.
    void MakeAllPrefs();
    // Whether saved progress is ready to read: no PlayersPrefs that has come
    // alive is still to make its keys (true when there is none).
    static bool Ready();
    // Test progress: everything unlocked and owned, plenty of cash.
    void UnlockALL();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // The scene's counts as keys are made for them; each says in the log
    // when it had to differ from the scene.
    int GarageCount(const char* field, int value) const;
    int AchievementCount() const;
    // No longer waited for: its keys are made, or it will not run.
    void Release();

    bool pending_ = false;
    bool made_ = false;
};

}  // namespace game
