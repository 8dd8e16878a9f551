#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class GameObject;
}

namespace game {

class GameManager;
class UIController;
class CashController;
class SkinController;
class Timer;
class AudioController;
class SettingsController;
class EngineStarter;
class FuelController;
class LevelCompleteController;
class StopController;
class PassengerInstantiater;
class HappyPassengersIntantiater;

// The gameplay scene's registry: every gameplay component finds the others
// here. It is made before every other gameplay component (lowest execution
// order), and making it resets the per-level run state.
class ReferenceManager : public engine::Component {
public:
    static ReferenceManager* Instance();
    // The current scene's orchestrator, or nullptr outside a gameplay scene.
    static game::GameManager* CurrentGameManager();

    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<engine::Camera> MainCam;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::CashController> CashController;
    engine::Ref<game::SkinController> SkinController;
    engine::Ref<game::Timer> Timer;
    engine::Ref<game::AudioController> AudioController;
    engine::Ref<game::SettingsController> SettingsController;
    engine::Ref<game::EngineStarter> EngineStarter;
    engine::Ref<game::LevelCompleteController> LevelCompleteController;
    // Controllers whose classes come with their own systems; typed loosely until then.
    engine::Ref<engine::Component> SpeedMeterController;
    engine::Ref<engine::Component> MilesDrivenMeter;
    engine::Ref<game::FuelController> FuelController;
    engine::Ref<game::StopController> StopController;
    engine::Ref<game::PassengerInstantiater> PassengerInstantiater;
    engine::Ref<game::HappyPassengersIntantiater> HappyPassengersIntantiater;
    engine::Ref<engine::Component> CreateAI;

protected:
    void Awake() override;
};

}  // namespace game
