#pragma once
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

// Scene-wide look of the running engine: the sky material, fog and ambient
// light. A Sky component sets the sky and its fog when it is enabled, so a
// scene switches weather by switching sky objects on and off.
class RenderSettings {
public:
    static MaterialRef skybox();
    static void SetSkybox(MaterialRef material);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static float fogDensity();
    static void SetFogDensity(float d);
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(const Color& c);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(const Color& c);
};

}  // namespace engine
