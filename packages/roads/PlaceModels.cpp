/*
 * Turns the furniture of laid-out places into drawable parts and box colliders. Build walks the
 * places in order, numbers the pieces of a kind, copies name and pose into a CityFurniture and
 * hands it to Make, which picks a look by the text in `what` and fills in parts and colliders in
 * the piece's own frame. Meshes go through one cache that lives for a single Build call, so equal
 * pieces in different places share them. Colliders are written separately from the meshes, so a
 * change of shape has to be made in both.
 */
#include "packages/roads/PlaceModels.h"

#include <cctype>
#include <map>
#include <sstream>

#include "engine/render/ProceduralMesh.h"

namespace packages {

using engine::Color;
using engine::MeshShape;
using engine::Vector3;

namespace {

const Color kAwnings[] = {Color{0.82f, 0.29f, 0.36f}, Color{0.24f, 0.48f, 0.72f},
                          Color{0.25f, 0.55f, 0.35f}, Color{0.92f, 0.70f, 0.25f}};

// Finished meshes by a key of what they are, so equal furniture shares them.
class Meshes {
public:
    // Runs `build` only on a key not seen before, so the key has to name everything the builder's
    // result depends on; two different shapes under one key would both get the first one's mesh.
    template <class Fn>
    CityMesh Get(const std::string& key, Fn build) {
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        CityMeshWriter w("City/" + key);
        build(w);
        return made_.emplace(key, w.Finish()).first->second;
    }
    // Shares the map with Get. The key comes from the spec alone, so a second request for an equal
    // spec gets the first one's materials, whatever list it passes.
    CityMesh Shape(const engine::MeshSpec& desc, std::vector<std::string> materials) {
        std::string key = desc.Key();
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        CityMesh m{engine::ProceduralMesh::Build(desc), std::move(materials), {}};
        return made_.emplace(key, m).first->second;
    }

private:
    std::map<std::string, CityMesh> made_;
};

// A pump sized 1.2 x 1.8 x 2 gives "Pump_1.2x1.8x2_0". The stream writes six significant digits,
// so sizes that differ by less than that share a mesh. `extra` tells apart variants of one size,
// such as awning colours.
std::string SizeKey(const char* what, const Vector3& s, int extra = 0) {
    std::ostringstream k;
    k << what << "_" << s.x << "x" << s.y << "x" << s.z << "_" << extra;
    return k.str();
}

// Takes the height of the underside, while the box is stored by its middle: a post 1.2 high on the
// ground (y0 = 0) gets its centre at 0.6.
CityBox Box(float x, float y0, float z, Vector3 size) {
    return {{x, y0 + size.y * 0.5f, z}, size, 0};
}

CityPlacement At(float x, float y, float z) {
    return {{x, y, z}, 0};
}

// Expects `f` with the pose already filled in, since the barrier turns it. `index` counts from 0
// within the kind and matters to stalls alone. A `what` that matches no branch leaves the piece
// without parts or colliders.
void Make(Meshes& meshes, const PlaceFurniture& pf, int index, CityFurniture& f) {
    const Vector3 s = pf.size;
    auto part = [&](const std::string& name, CityMesh mesh, Vector3 pos = {}, Vector3 euler = {}) {
        f.parts.push_back({name, pos, euler, std::move(mesh)});
    };
    if (pf.what == "shelter") {
        // Open towards the road (+z), the back panel behind the bench.
        part(
            "Model",
            meshes.Shape({MeshShape::Shelter, s, 0.5f, 16}, {"StopFrame", "StopGlass", "StopRoof"}),
            {}, {0, 180, 0});
        // A solid block over the full size, open front included. It needs no half turn, as a
        // centred box is the same after one.
        f.colliders.push_back(Box(0, 0, 0, s));
    } else if (pf.what == "sign") {
        part("Model", meshes.Shape({MeshShape::Pole, {1, s.y, 1}, 0.05f, 8}, {"Pole", "SignBlue"}));
        f.colliders.push_back(Box(0, 0, 0, {0.2f, s.y, 0.2f}));
    } else if (pf.what == "pump") {
        part("Model", meshes.Get(SizeKey("Pump", s), [&](CityMeshWriter& w) {
            w.AddBox("Kerb", At(0, 0, 0), {s.x + 0.2f, 0.2f, s.z + 0.2f});
            w.AddBox("PumpRed", At(0, 0.2f, 0), {0.7f, s.y - 0.3f, 0.9f});
            w.AddBox("PumpWhite", At(0, s.y - 0.45f, 0), {0.74f, 0.35f, 0.6f});
        }));
        f.colliders.push_back(Box(0, 0, 0, {s.x + 0.2f, s.y, s.z + 0.2f}));
    } else if (pf.what == "canopy") {
        // Pillar centres, drawn in from the roof edge. With a roof 10 wide px is 4.6, and the 0.4
        // thick pillar spans 4.4 to 4.8.
        float px = s.x * 0.5f - 0.4f, pz = s.z * 0.5f - 0.6f;
        part("Model", meshes.Get(SizeKey("Canopy", s), [&](CityMeshWriter& w) {
            w.AddBox("PumpWhite", At(0, s.y - 0.6f, 0), {s.x, 0.6f, s.z});
            w.AddBox("PumpRed", At(0, s.y - 0.45f, 0), {s.x + 0.06f, 0.25f, s.z + 0.06f});
            for (float x : {-px, px})
                for (float z : {-pz, pz})
                    w.AddBox("PumpWhite", At(x, 0, z), {0.4f, s.y - 0.6f, 0.4f});
        }));
        // Only the pillars stop anything: vehicles drive under the roof.
        for (float x : {-px, px})
            for (float z : {-pz, pz}) f.colliders.push_back(Box(x, 0, z, {0.4f, s.y - 0.6f, 0.4f}));
    } else if (pf.what == "shop") {
        part("Model", meshes.Get(SizeKey("Shop", s), [&](CityMeshWriter& w) {
            w.AddBox("CityConcrete", At(0, 0, 0), s, Color{0.95f, 0.93f, 0.88f});
            w.AddBox("Shopfront", At(0, 0, s.z * 0.5f), {s.x * 0.7f, s.y * 0.7f, 0.2f});
            w.AddBox("PumpRed", At(0, s.y - 0.9f, s.z * 0.5f + 0.05f), {s.x, 0.7f, 0.2f});
        }));
        f.colliders.push_back(Box(0, 0, 0, s));
    } else if (pf.what == "garage") {
        // Two walls and a roof; the lane runs through the open ends.
        const float wall = 0.4f, x = s.x * 0.5f - wall * 0.5f;
        part("Model", meshes.Get(SizeKey("Garage", s), [&](CityMeshWriter& w) {
            for (float wx : {-x, x}) w.AddBox("CityConcrete", At(wx, 0, 0), {wall, s.y, s.z});
            w.AddBox("CityRoofMetal", At(0, s.y, 0), {s.x + 0.4f, 0.4f, s.z + 0.4f});
            w.AddBox("SignAmber", At(0, s.y - 1.2f, s.z * 0.5f), {s.x - 1.0f, 0.8f, 0.15f});
            w.AddBox("SignAmber", At(0, s.y - 1.2f, -s.z * 0.5f), {s.x - 1.0f, 0.8f, 0.15f});
        }));
        // Walls and roof block separately; one box of the full size would close the lane through
        // the middle.
        for (float wx : {-x, x}) f.colliders.push_back(Box(wx, 0, 0, {wall, s.y, s.z}));
        f.colliders.push_back(Box(0, s.y, 0, {s.x + 0.4f, 0.4f, s.z + 0.4f}));
    } else if (pf.what == "terminal") {
        part("Model", meshes.Get(SizeKey("Terminal", s), [&](CityMeshWriter& w) {
            w.AddBox("CityWall", At(0, 0, 0), s, Color{0.93f, 0.88f, 0.76f});
            w.AddBox("Shopfront", At(0, 0, s.z * 0.5f), {s.x - 4, 3.2f, 0.2f});
            w.AddBox("StopRoof", At(0, 3.6f, s.z * 0.5f + 1.5f), {s.x - 2, 0.3f, 3.0f});
            w.AddBox("SignBlue", At(0, s.y - 1.4f, s.z * 0.5f + 0.05f), {s.x * 0.4f, 1.0f, 0.2f});
            w.AddBox("CityRoof", At(0, s.y, 0), {s.x, 0.4f, s.z});
        }));
        f.colliders.push_back(Box(0, 0, 0, s));
    } else if (pf.what == "booth") {
        part("Model", meshes.Get(SizeKey("Booth", s), [&](CityMeshWriter& w) {
            w.AddBox("CityWall", At(0, 0, 0), {s.x, s.y - 0.3f, s.z}, Color{0.95f, 0.95f, 0.95f});
            w.AddBox("Glass", At(0, 1.1f, 0), {s.x + 0.04f, 1.0f, s.z + 0.04f});
            w.AddBox("SignBlue", At(0, s.y - 0.3f, 0), {s.x + 0.3f, 0.3f, s.z + 0.3f});
        }));
        f.colliders.push_back(Box(0, 0, 0, s));
    } else if (pf.what == "barrier") {
        // Turned half round: the post stands beyond the kerb lane, the boom
        // reaches back across the lanes along its own +x.
        f.pose.yaw += 180;
        const float postX = -s.x * 0.5f - 0.35f;
        part("Post",
             meshes.Get("BarrierPost",
                        [&](CityMeshWriter& w) {
                            w.AddBox("PumpWhite", At(0, 0, 0), {0.3f, 1.2f, 0.3f});
                            w.AddBox("PumpRed", At(0, 1.2f, 0), {0.34f, 0.1f, 0.34f});
                        }),
             {postX, 0, 0});
        // The arm starts at x = 0 of its own mesh, so the part's origin is the pivot; the 80
        // degree turn about z raises it.
        part("Boom",
             meshes.Get(SizeKey("BarrierBoom", s),
                        [&](CityMeshWriter& w) {
                            // For a width of 6 the boom is 6.2 long; 6.2 / 0.8 is cut to 7 stripes
                            // of about 0.89, which together fill the length. Two is the least, so
                            // both colours show.
                            const float l = s.x + 0.2f;
                            const int stripes = std::max(2, static_cast<int>(l / 0.8f));
                            for (int k = 0; k < stripes; ++k)
                                w.AddBox(k % 2 ? "PumpWhite" : "PumpRed",
                                         At(l * (static_cast<float>(k) + 0.5f) /
                                                static_cast<float>(stripes),
                                            -0.06f, 0),
                                         {l / static_cast<float>(stripes), 0.12f, 0.12f});
                        }),
             {postX, 1.05f, 0}, {0, 0, 80});
        f.colliders.push_back(Box(postX, 0, 0, {0.3f, 1.2f, 0.3f}));
    } else if (pf.what == "stall") {
        const Color& awning = kAwnings[static_cast<size_t>(index) % 4];
        // The colour is baked into the mesh, so it is part of the key: the fifth stall (index 4)
        // shares the first one's mesh if their sizes match.
        part("Model", meshes.Get(SizeKey("Stall", s, index % 4), [&](CityMeshWriter& w) {
            w.AddBox("CityBenchWood", At(0, 0, s.z * 0.5f - 0.8f), {s.x - 0.4f, 0.9f, 1.4f});
            for (float x : {-s.x * 0.5f + 0.2f, s.x * 0.5f - 0.2f})
                for (float z : {-s.z * 0.5f + 0.2f, s.z * 0.5f - 0.2f})
                    w.AddBox("Pole", At(x, 0, z), {0.08f, s.y - 0.5f, 0.08f});
            w.AddGableRoof("CityAwning", "CityAwning", {{0, s.y - 0.5f, 0}, 90}, s.z + 0.4f,
                           s.x + 0.4f, 0.5f, awning, awning);
        }));
        f.colliders.push_back(Box(0, 0, s.z * 0.5f - 0.8f, {s.x - 0.4f, 0.9f, 1.4f}));
    } else if (pf.what == "warehouse") {
        const float walls = s.y * 0.72f;
        part("Model", meshes.Get(SizeKey("Warehouse", s), [&](CityMeshWriter& w) {
            const Color shed{0.55f, 0.62f, 0.70f};
            w.AddBox("CityShed", At(0, 0, 0), {s.x, walls, s.z}, shed);
            w.AddGableRoof("CityRoofMetal", "CityShed", {{0, walls, 0}, 90}, s.z + 0.6f, s.x + 0.6f,
                           s.y - walls, Color{0.62f, 0.64f, 0.66f}, shed);
            // The door centres lie half the width apart, so the 7 wide doors need a warehouse at
            // least 14 wide to stay clear of one another.
            for (float x : {-s.x * 0.25f, s.x * 0.25f})
                w.AddBox("CityDoor", At(x, 0, s.z * 0.5f), {7.0f, 5.0f, 0.2f});
        }));
        f.colliders.push_back(Box(0, 0, 0, s));
    }
}

std::string Title(const std::string& what) {
    std::string t = what;
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return t;
}

}  // namespace

// The result runs parallel to `places`: entry i belongs to places[i], and a place without
// furniture gives an empty list.
std::vector<std::vector<CityFurniture>> PlaceModels::Build(const std::vector<PlaceLayout>& places) {
    Meshes meshes;
    std::vector<std::vector<CityFurniture>> out;
    for (const PlaceLayout& p : places) {
        std::vector<CityFurniture> list;
        std::map<std::string, int> seen, total;
        // Counted ahead of the main loop because the first of several pieces already needs its
        // number: two pumps become Pump1 and Pump2.
        for (const PlaceFurniture& pf : p.furniture) ++total[pf.what];
        for (const PlaceFurniture& pf : p.furniture) {
            int n = ++seen[pf.what];
            CityFurniture f;
            f.what = pf.what;
            // "Pump2" when a place has several, "Canopy" when it has one.
            f.name = Title(pf.what) + (total[pf.what] > 1 ? std::to_string(n) : "");
            f.pose = pf.pose;
            Make(meshes, pf, n - 1, f);
            list.push_back(std::move(f));
        }
        out.push_back(std::move(list));
    }
    return out;
}

}  // namespace packages
