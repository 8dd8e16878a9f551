#pragma once
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"

namespace game {

// Full-screen fader used for every scene transition and cut. Runs on real
// time, so it keeps working while the game is paused.
class Fade : public engine::Component {
public:
    engine::TextureRef FadeOutTexture;  // none: plain black
    float FadeSpeed = 0.8f;
    float FadeTime = 1.0f;
    int DrawDepth = -1000;
    float Alpha = 1.0f;
    int FadeDir = -1;

    static Fade* Instance();

    void TriggerFadeInOut() { TriggerFadeInOut(FadeTime); }
    void TriggerFadeInOut(float fadeTime);
    void ChangeFade() { FadeDir = -FadeDir; }

protected:
    void Awake() override;
    void OnGUI() override;

private:
    engine::Routine FadeInOut(float fadeTime);
};

}  // namespace game
