/*
 * Draws a slider by hand, reads the pointer against it and applies the chosen time scale. Drawing
 * comes before input, so a drag shows at the next GUI pass.
 */
#include "game/presentation/behaviours/RainGUI.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Overlay.h"

namespace game {

void RainGUI::OnGUI() {
    const engine::Rect label{15, 30, 120, 35};
    const engine::Rect slider{50, 37, 120, 15};
    engine::Overlay::Label(label, "Time");
    engine::Overlay::DrawTexture(slider, nullptr, {0.2f, 0.2f, 0.2f, 0.8f});
    // Maps 0.02..1 to 0..1. A value of 0.51 gives k = 0.5, which puts the 10-wide handle at x = 50
    // + 0.5 * 110 = 105.
    float k = (currentTime - 0.02f) / (1.0f - 0.02f);
    engine::Overlay::DrawTexture({slider.x + k * (slider.width - 10), slider.y, 10, slider.height},
                                 nullptr, engine::Color::White());
    if (engine::Input::GetMouseButton(0)) {
        // GUI rectangles count from the top; the pointer from the bottom.
        engine::Vector2 p = engine::Input::mousePosition();
        float guiY = static_cast<float>(engine::Screen::height()) - p.y;
        if (p.x >= slider.x && p.x <= slider.x + slider.width && guiY >= slider.y &&
            guiY <= slider.y + slider.height)
            currentTime =
                0.02f + (1.0f - 0.02f) * std::clamp((p.x - slider.x) / slider.width, 0.0f, 1.0f);
    }
    // Written on every GUI pass, so a time scale set elsewhere is soon replaced while this
    // component is active.
    engine::Time::SetTimeScale(currentTime);
}

}  // namespace game

KERBSIDE_COMPONENT(game::RainGUI, "RainGUI") {}
