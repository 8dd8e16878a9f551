#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Everything one frame draws, gathered from the scene on the CPU: per camera
// the visible meshes grouped for instanced drawing, particles and lines as
// ready-made triangles, then the interface and the overlay. A renderer only
// reads it, so drawing can never change the game.
struct RenderList {
    // One mesh slot with one material, drawn once per model matrix.
    struct Instanced {
        MeshRef mesh;
        int subMesh = 0;
        MaterialRef material;
        std::vector<Matrix4x4> models;
        bool castShadows = true;  // into this frame's shadow map
        bool receiveShadows = true;
        float sortDistance = 0;  // transparent ones draw far to near, opaque ones near to far
        // A part of the slot (the clusters on screen); a count of 0 draws all of it.
        uint32_t firstIndex = 0, indexCount = 0;
        // A sphere round every instance (the shadow pass leaves out batches outside its box).
        Vector3 center;
        float radius = 0;
    };
    struct Vertex {
        Vector3 position;
        float u = 0, v = 0;
        Color color;
    };
    // Camera-facing triangles (particles, lines) with one material.
    struct Strip {
        MaterialRef material;
        std::vector<Vertex> vertices;  // three per triangle
    };
    struct View {
        const Camera* camera = nullptr;
        Matrix4x4 view, projection;
        Vector3 position, forward;
        CameraClearFlags clear = CameraClearFlags::Skybox;
        Color background;
        float drawDistance = 0;
        std::vector<Instanced> opaque;
        std::vector<Instanced> transparent;
        std::vector<Strip> strips;
    };
    struct Sun {
        bool present = false;
        Vector3 direction{0, -1, 0};  // the way the light travels
        Color color = Color::White();
        float intensity = 1;
        bool shadows = false;
        float shadowStrength = 0.6f;
        Matrix4x4 shadowViewProjection;
    };
    struct Stats {
        int renderers = 0, drawn = 0, culled = 0, batches = 0, instances = 0, particles = 0;
        int clustersCulled = 0;  // parts of clustered meshes left out
        int64_t triangles = 0;   // sent to be drawn in the views
    };

    int width = 0, height = 0;
    QualityLevel quality;
    std::vector<View> views;
    Sun sun;
    MaterialRef sky;  // colours of the sky and horizon
    bool fog = true;
    Color fogColor;
    float fogDensity = 0;
    Color ambientSky, ambientGround;
    UiDrawList ui;       // canvases, back to front
    UiDrawList overlay;  // the overlay pass, back to front
    Stats stats;

    void Clear();
};

}  // namespace engine
