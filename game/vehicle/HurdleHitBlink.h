#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Makes a hurdle blink once it is hit (or as soon as it is switched on, with
// BlinkonEnable): it takes the hit material's colour and flashes between it
// and white every blink_t_factor seconds of real time, so it goes on while
// the game is paused. The flashing colours this renderer's own copy of its
// first material, never the material other hurdles share.
class HurdleHitBlink : public engine::Component {
public:
    bool BlinkonEnable = false;
    engine::Ref<engine::MeshRenderer> Hit_Mesh;
    engine::MaterialRef HitMaterial;
    engine::Color HitMatColor = engine::Color::White();
    engine::Color NormalMatColor = engine::Color::White();
    // The hurdle's mesh has several slots: slot HitMatIndex becomes the hit material.
    bool isMeshMultiMat = false;
    int HitMatIndex = 0;
    std::vector<engine::MaterialRef> mats;                   // scratch copy of the renderer's slots
    float blink_t_factor = 0.25f;                            // s: half a period
    engine::ShaderKind shaderHit = engine::ShaderKind::Lit;  // the plain diffuse look

    // The hit look, then the blink (a blink already running starts over).
    void TriggerHitBlink();
    // Scene tools: take Hit_Mesh from the first child, or from this object.
    void Get_MeshFromChildIndex_0();
    void Get_MeshFromObject();
    bool IsBlinking() const { return blink_.IsRunning(); }

protected:
    void OnEnable() override;

private:
    bool SwitchToHitMaterial();
    engine::Routine Blink();
    engine::RoutineHandle blink_;
};

}  // namespace game
