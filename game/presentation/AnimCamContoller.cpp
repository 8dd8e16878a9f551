/*
 * Runs a cut-scene rig for as long as its object is enabled: the main camera gives way, the border
 * shows, and timed calls start the closing fade and switch the rig off. Completion is reported
 * either by the fade or by OnDisable, whichever comes first, and OnCompleteInvoked keeps the other
 * from repeating it.
 */
#include "game/presentation/AnimCamContoller.h"

#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/Fade.h"

namespace game {

// Camera and listener switch together, so the main camera's ears do not stay on while its picture
// is off.
void AnimCamContoller::SetMainCamera(bool on) {
    engine::GameObject* cam = mainCamera_.Get();
    if (!cam) return;
    if (auto* c = cam->GetComponent<engine::Camera>()) c->SetEnabled(on);
    if (auto* l = cam->GetComponent<engine::AudioListener>()) l->SetEnabled(on);
}

void AnimCamContoller::OnEnable() {
    refs_ = ReferenceManager::Instance();
    if (ReferenceManager* r = refs_.Get()) {
        hud_ = r->UIController;
        gm_ = r->GameManager;
        mainCamera_ = r->MainCamera;
    }
    border_ = hud_ ? hud_->CutSceneBorder : engine::Ref<engine::GameObject>();
    SetMainCamera(false);
    // The fade leads the end by half a second: a lifetime of 6 puts it at 5.5. It must be worked
    // out before the Invoke below uses it.
    FadeOutTriggerTime = AnimLifeTime - 0.5f;
    if (auto* b = border_.Get()) b->SetActive(true);
    // Cleared on each enabling, so a rig that is used again reports again.
    OnCompleteInvoked = false;
    if (DisableAfterLifeTime) Invoke("AfterAnimCompleteSeq", AnimLifeTime);
    if (FadeOutOnEnd) Invoke("TriggerFadeInOut", FadeOutTriggerTime);
    Invoke("ApplyPostEffects", 0.02f);
    OnAnimStart.Invoke();
}

void AnimCamContoller::FireCompletion() {
    BeforeDisablingAnimEvent.Invoke();
    OnAnimComplete.Invoke();
    OnCompleteInvoked = true;
}

void AnimCamContoller::TriggerFadeInOut() {
    if (OnCompleteInvoked) return;
    FireCompletion();
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}

// Switching the object off is enough, as OnDisable does the rest.
void AnimCamContoller::AfterAnimCompleteSeq() {
    gameObject()->SetActive(false);
}

void AnimCamContoller::ApplyPostEffects() {
    // The renderer has no per-camera post-processing stack: the cut-scene
    // cameras draw like the main one, so there is nothing to switch off.
}

void AnimCamContoller::OnDisable() {
    // A rig switched off early must not report again later from a pending call.
    CancelInvoke();
    // Covers rigs without a closing fade and those switched off before it.
    if (!OnCompleteInvoked) FireCompletion();
    SetMainCamera(true);
    if (auto* b = border_.Get()) b->SetActive(false);
}

}  // namespace game

using game::AnimCamContoller;

// The three ops carry the names OnEnable passes to Invoke, so the strings must agree.
KERBSIDE_COMPONENT(AnimCamContoller, "AnimCamContoller") {
    type.Field("AnimCams", &AnimCamContoller::AnimCams)
        .Field("DisableAfterLifeTime", &AnimCamContoller::DisableAfterLifeTime)
        .Field("AnimLifeTime", &AnimCamContoller::AnimLifeTime)
        .Field("FadeOutOnEnd", &AnimCamContoller::FadeOutOnEnd)
        .Field("OnAnimStart", &AnimCamContoller::OnAnimStart)
        .Field("BeforeDisablingAnimEvent", &AnimCamContoller::BeforeDisablingAnimEvent)
        .Field("OnAnimComplete", &AnimCamContoller::OnAnimComplete)
        .Op("TriggerFadeInOut", &AnimCamContoller::TriggerFadeInOut)
        .Op("AfterAnimCompleteSeq", &AnimCamContoller::AfterAnimCompleteSeq)
        .Op("ApplyPostEffects", &AnimCamContoller::ApplyPostEffects);
}
