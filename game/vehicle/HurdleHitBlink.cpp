/*
 * Gives a mesh its hit look, then alternates the colour of the renderer's own material in an
 * endless routine. A trigger goes through SwitchToHitMaterial first, because that fills the two
 * colours Blink reads; if it fails, no routine is started.
 */
#include "game/vehicle/HurdleHitBlink.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void HurdleHitBlink::OnEnable() {
    if (BlinkonEnable) TriggerHitBlink();
}

void HurdleHitBlink::TriggerHitBlink() {
    if (!SwitchToHitMaterial()) return;
    // Two routines at once would write the same colour out of step, so the old one ends first. A
    // failed switch returns before this and leaves a running blink alone.
    StopRoutine(blink_);
    blink_ = StartRoutine(Blink());
}

bool HurdleHitBlink::SwitchToHitMaterial() {
    engine::MeshRenderer* mesh = Hit_Mesh.Get();
    if (!mesh || !HitMaterial) {
        engine::Log::Error("HurdleHitBlink on '" + gameObject()->name +
                           "': it needs Hit_Mesh and HitMaterial to blink");
        return false;
    }
    // Read from HitMaterial, not from the renderer, so a trigger during the white half still gets
    // the hit colour.
    HitMatColor = HitMaterial->color;
    NormalMatColor = engine::Color::White();
    if (isMeshMultiMat) {
        mats = mesh->sharedMaterials();
        // With 3 slots, indices 0 to 2 pass; -1 and 3 are refused before the renderer is touched.
        if (HitMatIndex < 0 || HitMatIndex >= static_cast<int>(mats.size())) {
            engine::Log::Error("HurdleHitBlink on '" + gameObject()->name + "': slot " +
                               std::to_string(HitMatIndex) + " is outside the mesh's " +
                               std::to_string(mats.size()) + " material slots");
            return false;
        }
        mats[static_cast<size_t>(HitMatIndex)] = HitMaterial;
        mesh->SetSharedMaterials(mats);
    } else {
        // Only shader and colour change here; the renderer keeps the rest of its material.
        engine::MaterialRef own = mesh->material();
        own->shader = shaderHit;
        own->color = HitMatColor;
    }
    return true;
}

engine::Routine HurdleHitBlink::Blink() {
    for (;;) {
        // The mesh is looked up again after each wait, since it may be gone by then. At 0.25 s a
        // half, a full cycle takes 0.5 s.
        if (engine::MeshRenderer* mesh = Hit_Mesh.Get()) mesh->material()->color = HitMatColor;
        co_await engine::WaitRealtime(blink_t_factor);
        if (engine::MeshRenderer* mesh = Hit_Mesh.Get()) mesh->material()->color = NormalMatColor;
        co_await engine::WaitRealtime(blink_t_factor);
    }
}

void HurdleHitBlink::Get_MeshFromChildIndex_0() {
    engine::Transform& t = gameObject()->transform();
    engine::GameObject* child = t.childCount() > 0 ? t.GetChild(0) : nullptr;
    Hit_Mesh = child ? child->GetComponent<engine::MeshRenderer>() : nullptr;
}

void HurdleHitBlink::Get_MeshFromObject() {
    Hit_Mesh = GetComponent<engine::MeshRenderer>();
}

}  // namespace game

using game::HurdleHitBlink;

KERBSIDE_COMPONENT(HurdleHitBlink, "HurdleHitBlink") {
    type.Field("BlinkonEnable", &HurdleHitBlink::BlinkonEnable)
        .Field("Hit_Mesh", &HurdleHitBlink::Hit_Mesh)
        .Field("HitMaterial", &HurdleHitBlink::HitMaterial)
        .Field("isMeshMultiMat", &HurdleHitBlink::isMeshMultiMat)
        .Field("HitMatIndex", &HurdleHitBlink::HitMatIndex)
        .Field("blink_t_factor", &HurdleHitBlink::blink_t_factor)
        .Op("TriggerHitBlink", &HurdleHitBlink::TriggerHitBlink)
        .Op("Get_MeshFromChildIndex_0", &HurdleHitBlink::Get_MeshFromChildIndex_0)
        .Op("Get_MeshFromObject", &HurdleHitBlink::Get_MeshFromObject);
}
