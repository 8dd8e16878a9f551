#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "packages/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class StopController;

// A camera post: driving through it slows the game to camSnap_timeScale
// (eased over a second), counts a check point and plays the snapshot
// cut-scene; when the cut-scene ends the game eases back to
// normal_timeScale and the player drives on. It takes one visit.
class CamPostTrigger : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    ObjectRef CurrentBus;
    engine::Ref<game::StopController> StopController;
    ObjectRef CamSnapAnim;  // the snapshot cut-scene (an AnimCamContoller rig)
    ObjectRef TriggerMesh;
    bool Activate_PickMapInd = false, Activate_DropMapInd = false;
    std::vector<ObjectRef> NextMapInd;
    float camSnap_timeScale = 0.3f, normal_timeScale = 1;
    float currentTimeScale = 1;  // where the easing stands
    float initDrag = 0;

    void CamSnapAnimComplete();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void EaseTimeScale(float from, float to);
    packages::Tween ease_;
    engine::Connection snapDone_;
};

}  // namespace game
