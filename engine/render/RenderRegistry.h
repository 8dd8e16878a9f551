#pragma once
#include <algorithm>
#include <vector>

#include "engine/EngineSubsystem.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

class Engine;
class Camera;
class MeshRenderer;
class Light;
class Sky;
class ParticleSystem;
class LineRenderer;
class Canvas;

// What one engine has to draw: the drawable components that are active and
// enabled (they add themselves when enabled and leave when disabled or
// destroyed), the scene-wide settings and the quality level. Read by the
// frame builder; never changes anything the game reads back.
class RenderRegistry : public EngineSubsystem {
public:
    RenderRegistry() = default;
    explicit RenderRegistry(Engine&) {}

    // Of the running engine, or nullptr when none is running.
    static RenderRegistry* Current();

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> lights;
    std::vector<Sky*> skies;  // in the order they were enabled; the last one is shown
    std::vector<ParticleSystem*> particleSystems;
    std::vector<LineRenderer*> lineRenderers;
    std::vector<Canvas*> canvases;

    // ---- scene-wide settings (RenderSettings reads and writes these)
    MaterialRef skybox;
    bool fog = true;
    Color fogColor{0.78f, 0.86f, 0.93f, 1};
    float fogDensity = 0.004f;
    Color ambientSky{0.55f, 0.62f, 0.72f, 1};
    Color ambientGround{0.36f, 0.33f, 0.30f, 1};

    int qualityLevel = 2;
};

}  // namespace engine
