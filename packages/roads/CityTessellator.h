#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/CityPolygons.h"

namespace packages {

// Flat triangles filling a region (holes left open), at height `y`. Every
// triangle faces up: (b - a) x (c - a) points along +y, the winding meshes,
// colliders and navigation geometry all expect.
struct CityTriangles {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;  // three vertex indexes each
    bool failed = false;         // the tessellator refused the outlines: no triangles
};

// Cuts regions into triangles with the GLU tessellator (SGI's libtess),
// which needs no GL context.
class CityTessellator {
public:
    static CityTriangles Fill(const CityPaths& region, float y);
};

}  // namespace packages
