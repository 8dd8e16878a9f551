#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// A cut-scene camera rig. While it is on, the gameplay camera is off and the
// cinematic borders show; its completion event fires exactly once per
// enabling: on time (the fade before the end), or when it is switched off early.
class AnimCamContoller : public engine::Component {
public:
    std::vector<engine::Ref<engine::Camera>> AnimCams;
    bool DisableAfterLifeTime = true;
    float AnimLifeTime = 5.0f;
    bool FadeOutOnEnd = true;
    float FadeOutTriggerTime = 0;
    engine::Event OnAnimStart;
    engine::Event BeforeDisablingAnimEvent;
    engine::Event OnAnimComplete;
    bool OnCompleteInvoked = false;

    // The timed end: completion events, then the fade.
    void TriggerFadeInOut();
    // Switches the rig off.
    void AfterAnimCompleteSeq();
    void ApplyPostEffects();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetMainCamera(bool on);
    void FireCompletion();
    engine::Ref<ReferenceManager> refs_;
    engine::Ref<UIController> hud_;
    engine::Ref<GameManager> gm_;
    engine::Ref<engine::GameObject> mainCamera_;
    engine::Ref<engine::GameObject> border_;
};

}  // namespace game
