/*
 * Passes the sky, fog and ambient settings through to the running engine's registry and keeps no
 * copy of them. Getters go through Read and setters hand a small function to Write; both look the
 * registry up anew on each call, so a change of engine is followed at once.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Without a running engine the settings read as the defaults and writes are dropped.
const RenderRegistry& Read() {
    // Static, so the reference returned below stays valid after the call. Fog then reads as on
    // with density 0.004, and the skybox as null.
    static const RenderRegistry defaults;
    RenderRegistry* r = RenderRegistry::Current();
    return r ? *r : defaults;
}
template <class F>
void Write(F&& f) {
    if (RenderRegistry* r = RenderRegistry::Current()) f(*r);
}
}  // namespace

MaterialRef RenderSettings::skybox() {
    return Read().skybox;
}
void RenderSettings::SetSkybox(MaterialRef m) {
    // Capturing by reference works because Write runs the function before it returns.
    Write([&](RenderRegistry& r) { r.skybox = std::move(m); });
}
bool RenderSettings::fog() {
    return Read().fog;
}
void RenderSettings::SetFog(bool on) {
    Write([&](RenderRegistry& r) { r.fog = on; });
}
Color RenderSettings::fogColor() {
    return Read().fogColor;
}
void RenderSettings::SetFogColor(const Color& c) {
    Write([&](RenderRegistry& r) { r.fogColor = c; });
}
float RenderSettings::fogDensity() {
    return Read().fogDensity;
}
void RenderSettings::SetFogDensity(float d) {
    Write([&](RenderRegistry& r) { r.fogDensity = d; });
}
Color RenderSettings::ambientSkyColor() {
    return Read().ambientSky;
}
void RenderSettings::SetAmbientSkyColor(const Color& c) {
    Write([&](RenderRegistry& r) { r.ambientSky = c; });
}
Color RenderSettings::ambientGroundColor() {
    return Read().ambientGround;
}
void RenderSettings::SetAmbientGroundColor(const Color& c) {
    Write([&](RenderRegistry& r) { r.ambientGround = c; });
}

}  // namespace engine
