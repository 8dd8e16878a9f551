#pragma once
#include <vector>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"

namespace engine {

// Appends interface shapes to a draw list, mapping them from an element's
// own frame to the screen and starting a new batch when the texture or the
// clip changes.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiDrawList& out) : out_(out) {}

    void Quad(const UiNode& node, const Rect& local, const Rect& uv, const Color& c,
              const TextureRef& texture);
    // A fan round points[0]; uvs match points one to one.
    void Fan(const UiNode& node, const std::vector<Vector2>& points,
             const std::vector<Vector2>& uvs, const Color& c, const TextureRef& texture);

    // A convex polygon (a fan from its first point) with a colour per point.
    void Polygon(const UiNode& node, const std::vector<Vector2>& points,
                 const std::vector<Vector2>& uvs, const std::vector<Color>& colors,
                 const TextureRef& texture);

    UiDrawList& list() { return out_; }

private:
    void Use(const UiNode& node, const TextureRef& texture);
    UiDrawList& out_;
};

}  // namespace engine
