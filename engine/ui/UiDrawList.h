#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

// The interface of one frame as triangles in screen pixels (origin lower
// left), in drawing order, split into batches by texture and clip rectangle.
struct UiDrawList {
    struct Vertex {
        float x = 0, y = 0, u = 0, v = 0;
        Color color;
    };
    struct Batch {
        TextureRef texture;  // nullptr draws plain colour
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool clipped = false;
        Rect clip;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Total area of the triangles of one batch (tests of fills and layout).
    float Area(size_t batch) const;
};

}  // namespace engine
