/*
 * Draws the full-screen fade and moves its opacity. Each OnGUI call shifts Alpha by FadeSpeed in
 * the direction of FadeDir, keeps it within 0 to 1 and paints with it. TriggerFadeInOut only
 * steers that direction over time through a routine, and the latest component to wake is the one
 * Instance returns.
 */
#include "game/presentation/Fade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Overlay.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<Fade> g_instance;
}  // namespace

Fade* Fade::Instance() {
    return g_instance.Get();
}

void Fade::Awake() {
    g_instance = this;
}

void Fade::OnGUI() {
    Alpha = std::clamp(
        Alpha + FadeSpeed * static_cast<float>(FadeDir) * engine::Time::unscaledDeltaTime(), 0.0f,
        1.0f);
    if (FadeOutTexture)
        engine::Overlay::DrawFullScreen(FadeOutTexture, Alpha, DrawDepth);
    else
        engine::Overlay::DrawFullScreen(engine::Color::Black(), Alpha, DrawDepth);
}

void Fade::TriggerFadeInOut(float fadeTime) {
    StopAllRoutines();
    // FadeInOut flips the direction twice, so it must start from -1 to darken first and clear
    // afterwards. From a clear screen at speed 0.8, a one-second wait brings Alpha to about 0.8
    // before it falls again.
    FadeDir = -1;
    StartRoutine(FadeInOut(fadeTime));
}

engine::Routine Fade::FadeInOut(float fadeTime) {
    ChangeFade();
    co_await engine::WaitRealtime(fadeTime);
    ChangeFade();
}

}  // namespace game

using game::Fade;

KERBSIDE_COMPONENT(Fade, "Fade") {
    type.Field("FadeOutTexture", &Fade::FadeOutTexture)
        .Field("FadeSpeed", &Fade::FadeSpeed)
        .Field("FadeTime", &Fade::FadeTime)
        .Field("DrawDepth", &Fade::DrawDepth)
        .Field("Alpha", &Fade::Alpha)
        .Field("FadeDir", &Fade::FadeDir)
        .Op("TriggerFadeInOut", static_cast<void (Fade::*)()>(&Fade::TriggerFadeInOut))
        .Op("ChangeFade", &Fade::ChangeFade);
}
