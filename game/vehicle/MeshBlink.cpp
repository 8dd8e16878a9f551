/*
 * Blinks a child object by switching it off and on in an endless routine that runs until this
 * component is disabled. The child is looked up afresh at each enable, and a trigger looks for it
 * again if the reference is empty.
 */
#include "game/vehicle/MeshBlink.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void MeshBlink::OnEnable() {
    // FindMesh stands first so that the child is looked up even when BlinkonEnable is off.
    if (FindMesh() && BlinkonEnable) TriggerHitBlink();
}

void MeshBlink::OnDisable() {
    StopRoutine(blink_);
    engine::SetActiveIfAlive(BlinkerMesh, false);
}

bool MeshBlink::FindMesh() {
    engine::Transform& t = gameObject()->transform();
    // With 2 children, indices 0 and 1 pass; 2 or -1 leaves BlinkerMesh empty and logs an error.
    bool present = MeshIndex >= 0 && MeshIndex < t.childCount();
    BlinkerMesh = present ? t.GetChild(MeshIndex) : nullptr;
    if (!BlinkerMesh)
        engine::Log::Error("MeshBlink on '" + gameObject()->name + "': it has no child " +
                           std::to_string(MeshIndex) + " to blink");
    return static_cast<bool>(BlinkerMesh);
}

void MeshBlink::TriggerHitBlink() {
    if (!BlinkerMesh && !FindMesh()) return;
    StopRoutine(blink_);
    blink_ = StartRoutine(Blink());
}

engine::Routine MeshBlink::Blink() {
    for (;;) {
        engine::SetActiveIfAlive(BlinkerMesh, false);
        co_await engine::WaitRealtime(blink_t_factor);
        engine::SetActiveIfAlive(BlinkerMesh, true);
        co_await engine::WaitRealtime(blink_t_factor);
    }
}

}  // namespace game

using game::MeshBlink;

KERBSIDE_COMPONENT(MeshBlink, "MeshBlink") {
    type.Field("BlinkonEnable", &MeshBlink::BlinkonEnable)
        .Field("blink_t_factor", &MeshBlink::blink_t_factor)
        .Field("MeshIndex", &MeshBlink::MeshIndex)
        .Op("TriggerHitBlink", &MeshBlink::TriggerHitBlink);
}
