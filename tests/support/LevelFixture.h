#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/levels/LevelScript.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace game {
class StopController;
class UIController;
}  // namespace game

namespace testing_support {

// The gameplay scene as the level scripts run in it: a copy of the game's
// data whose gameplay scene has a disabled TestRecorder labelled "traffic"
// in place of the registry's traffic spawner.
class LevelFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a template into the copied data (before the scene is loaded).
    void WriteTemplate(const std::string& name, const std::string& json);
    // Copies a template of the data under another name with `from` replaced by `to`.
    void CopyTemplate(const std::string& name, const std::string& copy, const std::string& from,
                      const std::string& to);
    // Points Career entry `index` at `templateName` (before the scene is loaded).
    void SetCareerLevel(int index, const std::string& templateName);

    game::GameManager* Gm();
    game::UIController* Hud();
    game::StopController* Stops();
    engine::GameObject* Level();
    template <class T = game::LevelScript>
    T* Script();
    // Presses the engine button: the vehicle is the player's.
    void StartEngine();
    // Loads the Career level, skips its intro, reads the objective and starts
    // the engine: the player has the wheel.
    void PlayCareerLevel(int level);
    // Runs frames until `done` holds, at most `seconds`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, float seconds);

    // The copied gameplay scene, for fixtures that add to it before it is loaded.
    nlohmann::json ReadScene();
    void WriteScene(const nlohmann::json& scene);

    TempDir assets_;
};

template <class T>
T* LevelFixture::Script() {
    engine::GameObject* level = Level();
    return level ? level->GetComponent<T>() : nullptr;
}

}  // namespace testing_support
