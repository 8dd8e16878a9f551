#pragma once
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Quaternion.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class StopController;

// A boom barrier's trigger volume. It opens for the player's vehicle and for
// traffic ("Vehicle"), stays open while anything at all is inside, and
// closes when the last one out is the player or a traffic car. As an
// inspection barrier it stops the player the first time instead: the
// vehicle is parked, the inspection cut-scene plays, the check point counts,
// and the boom opens BarrierOpenWait seconds after it; from then on it is a
// plain barrier.
class BarrierTrigger : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // ---- taken from the registry when first run
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::StopController> StopController;
    ObjectRef CurrentVehicle;

    // ---- set in the scene
    bool HasBarrierAheadInd = false;
    ObjectRef BarrierAheadTrigger;  // the warning volume before the barrier
    bool InspectBarrier = false;    // cleared once the inspection is over
    float BarrierOpenWait = 1;
    ObjectRef InspectAnim;  // the inspection cut-scene (an AnimCamContoller rig)
    ObjectRef Inspector_2;  // walks round the vehicle on its waypoint mover
    ObjectRef TriggerMesh;  // the check-point marker
    bool Activate_PickMapInd = false, Activate_DropMapInd = false;
    std::vector<ObjectRef> NextMapInd;
    ObjectRef VehicleParkPosition;  // child VehicleID is where each vehicle type stops
    engine::Event OnInspectionComplete;

    // ---- runtime
    engine::Ref<engine::Animator> barrierAnimator;
    int TotalVehiclesInTrigger = 0;
    engine::Quaternion initialRotation_2;
    bool once = false;

    void TriggerBarrierOpen();
    void TriggerBarrierClose();
    void ResetAnimatorBools();
    void OnInspectAnimComplete();
    void SetInitialRotation_Inpector_2();

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool IsVehicle(const engine::GameObject& o);
    engine::Routine Inspection();
    engine::Routine InspectionOver();
    engine::Connection inspectDone_;
};

}  // namespace game
