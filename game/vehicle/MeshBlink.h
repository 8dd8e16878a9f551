#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Makes a marker blink by switching one of its children (MeshIndex) off and
// on every blink_t_factor seconds of real time, so it goes on while the game
// is paused. Switched off, the blink stops with the child hidden.
class MeshBlink : public engine::Component {
public:
    bool BlinkonEnable = true;
    float blink_t_factor = 0.5f;
    int MeshIndex = 0;
    engine::Ref<engine::GameObject> BlinkerMesh;

    // Starts the blink (one already running starts over).
    void TriggerHitBlink();
    bool IsBlinking() const { return blink_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool FindMesh();
    engine::Routine Blink();
    engine::RoutineHandle blink_;
};

}  // namespace game
