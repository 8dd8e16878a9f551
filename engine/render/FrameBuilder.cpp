/*
 * Turns the live scene into plain draw data for one frame. BuildScene takes the cameras one by
 * one, culls the registry's renderers against each camera's frustum and draw distance, and sorts
 * what survives into batched opaque entries, single transparent entries and camera-facing strips.
 * World matrices are cached across the cameras of a frame, and culling relies on bounding spheres
 * throughout. The shadow matrix comes last, because it is fitted to the first finished view.
 * BuildScreen then fills the interface and overlay lists, and needs the size BuildScene stored, so
 * it has to run second.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

namespace {

// Points with a*x + b*y + c*z + d >= 0 are on the inner side. After FrustumPlanes has normalised
// it, that sum is a distance in world units.
struct Plane {
    float a, b, c, d;
};

// Reads the six clip planes straight out of a view-projection matrix. A point is inside when -w <=
// x, y, z <= w, so each plane is the w row plus or minus one of the other rows. The planes come
// out in the space the matrix takes as input, here world space.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& vp) {
    // Matrices are stored column by column, so one row is picked up in steps of four.
    auto row = [&](int i) { return Plane{vp.m[i], vp.m[4 + i], vp.m[8 + i], vp.m[12 + i]}; };
    Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane x, Plane y, float s) {
        return Plane{x.a + s * y.a, x.b + s * y.b, x.c + s * y.c, x.d + s * y.d};
    };
    std::array<Plane, 6> p = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                              add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (Plane& q : p) {
        // Unit normals are what allows SphereVisible to compare the plane sum with a radius. A
        // plane with almost no normal is left as it is rather than divided by nearly zero.
        float n = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
        if (n > 1e-9f) q = {q.a / n, q.b / n, q.c / n, q.d / n};
    }
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane; touching counts as visible. A sphere
// near a frustum corner can pass though it is off screen, which costs a draw but loses nothing
// visible.
bool SphereVisible(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
    for (const Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

// World matrices through the parent chain, cached for one frame.
class WorldMatrices {
public:
    // Recurses up to the root and stores each ancestor on the way, so siblings reuse their
    // parent's matrix. The returned reference survives later insertions, since an unordered_map
    // does not move its elements when it grows. Entries are not refreshed: transforms must hold
    // still while the cache lives.
    const Matrix4x4& Of(const GameObject& go) {
        auto it = cache_.find(&go);
        if (it != cache_.end()) return it->second;
        const Transform& t = go.transform();
        Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        Matrix4x4 world = t.parent() ? Of(*t.parent()) * local : local;
        return cache_.emplace(&go, world).first->second;
    }

private:
    std::unordered_map<const GameObject*, Matrix4x4> cache_;
};

// Length of the longest basis column, used to scale bounding radii. With scale (1, 3, 2) the
// result is 3, so a sphere of radius 2 is tested with radius 6 and still covers the stretched
// mesh.
float MaxScale(const Matrix4x4& m) {
    auto len = [&](int c) {
        return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                         m.m[c * 4 + 2] * m.m[c * 4 + 2]);
    };
    return std::max({len(0), len(1), len(2)});
}

// Expands each particle into a quad of two triangles in world space, built from the camera's right
// and up axes. The result therefore fits one view only and is made again for the next camera.
void AddParticles(RenderList::View& view, const ParticleSystem& ps, const Vector3& right,
                  const Vector3& up, RenderList::Stats& stats) {
    if (ps.particles().empty()) return;
    RenderList::Strip strip;
    strip.material = ps.material ? ps.material : RenderAssets::Current().DefaultParticleMaterial();
    strip.vertices.reserve(ps.particles().size() * 6);
    const Transform& t = ps.gameObject()->transform();
    for (const ParticleSystem::Particle& p : ps.particles()) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // endSize is a factor on the starting size, not a size. With size 2 and endSize 0.5 a
        // particle measures 1.5 at half its life and 1 at the end.
        float size = p.size * (1 + (ps.endSize - 1) * life);
        Color c = p.color;
        // The fade starts at full alpha at two thirds of the life, so there is no jump: at 5/6 the
        // factor is 0.5 and at the end 0.
        if (ps.fadeOut && life > 2.0f / 3.0f) c.a *= (1 - life) * 3.0f;
        Vector3 pos = ps.worldSpace ? p.position : t.TransformPoint(p.position);
        Vector3 ax, ay;
        if (ps.renderMode == ParticleRenderMode::Stretched) {
            Vector3 vel = ps.worldSpace ? p.velocity : t.TransformDirection(p.velocity);
            float speed = vel.Magnitude();
            // A particle that hardly moves has no usable direction, so it stands along the
            // camera's up axis instead of being divided by a speed near zero.
            Vector3 along = speed > 1e-4f ? vel / speed : up;
            // This is the view axis. Its sign only decides which edge of the quad is left and
            // which is right, and strips are drawn without face culling.
            Vector3 toCam = Vector3::Cross(right, up);
            Vector3 side = Vector3::Cross(along, toCam).Normalized();
            // Motion straight along the view axis leaves the cross product empty; the camera's
            // right axis keeps the quad from collapsing to a line.
            if (side == Vector3::Zero()) side = right;
            ax = side * (size * 0.5f);
            // ax and ay are half extents. Size 0.2, speed 10 and lengthScale 0.1 give a streak 1.2
            // long and 0.2 wide.
            ay = along * ((size + speed * ps.lengthScale) * 0.5f);
        } else {
            float a = p.angle * 3.14159265f / 180.0f;
            float cs = std::cos(a), sn = std::sin(a);
            // Turns the right and up axes by the particle's angle, given in degrees, within the
            // screen plane; the quad keeps facing the camera.
            ax = (right * cs + up * sn) * (size * 0.5f);
            ay = (up * cs - right * sn) * (size * 0.5f);
        }
        RenderList::Vertex v0{pos - ax - ay, 0, 0, c}, v1{pos + ax - ay, 1, 0, c},
            v2{pos + ax + ay, 1, 1, c}, v3{pos - ax + ay, 0, 1, c};
        strip.vertices.insert(strip.vertices.end(), {v0, v1, v2, v0, v2, v3});
        ++stats.particles;
    }
    view.strips.push_back(std::move(strip));
}

// Builds a ribbon that faces the camera: two edge points per line point, then a quad between
// neighbours. Width, colour and u follow the point's index, not the distance along the line, so
// unevenly spaced points stretch the gradient.
void AddLine(RenderList::View& view, const LineRenderer& lr) {
    std::vector<Vector3> pts = lr.WorldPositions();
    // Repeating the first point adds the closing segment. With two points that would only retrace
    // the one segment there is.
    if (lr.loop && pts.size() > 2) pts.push_back(pts.front());
    // Besides having nothing to draw, a single point would make the divisor n - 1 below zero.
    if (pts.size() < 2) return;
    RenderList::Strip strip;
    strip.material = lr.material ? lr.material : RenderAssets::Current().DefaultLineMaterial();
    size_t n = pts.size();
    std::vector<Vector3> left(n), rightSide(n);
    std::vector<Color> cols(n);
    for (size_t k = 0; k < n; ++k) {
        float f = static_cast<float>(k) / static_cast<float>(n - 1);
        // Inner points take the direction from the previous to the next point, which makes
        // neighbouring quads share a mitred edge. The clamped indices leave the two ends with
        // their one neighbour.
        Vector3 tangent = (pts[std::min(k + 1, n - 1)] - pts[k > 0 ? k - 1 : 0]).Normalized();
        Vector3 toCam = (view.position - pts[k]).Normalized();
        // Perpendicular to both the line and the direction to the camera, so the ribbon shows its
        // full width.
        Vector3 side = Vector3::Cross(tangent, toCam).Normalized();
        float w = lr.startWidth + (lr.endWidth - lr.startWidth) * f;
        left[k] = pts[k] - side * (w * 0.5f);
        rightSide[k] = pts[k] + side * (w * 0.5f);
        cols[k] = Color::Lerp(lr.startColor, lr.endColor, f);
    }
    // n points give n - 1 quads of six vertices each: 3 points make 12 vertices.
    for (size_t k = 0; k + 1 < n; ++k) {
        float u0 = static_cast<float>(k) / static_cast<float>(n - 1);
        float u1 = static_cast<float>(k + 1) / static_cast<float>(n - 1);
        RenderList::Vertex a{left[k], u0, 0, cols[k]}, b{rightSide[k], u0, 1, cols[k]},
            c{rightSide[k + 1], u1, 1, cols[k + 1]}, d{left[k + 1], u1, 0, cols[k + 1]};
        strip.vertices.insert(strip.vertices.end(), {a, b, c, a, c, d});
    }
    view.strips.push_back(std::move(strip));
}

// Grows a batch's sphere to hold another one.
void Enclose(RenderList::Instanced& b, const Vector3& c, float r) {
    Vector3 d = c - b.center;
    float dist = d.Magnitude();
    if (dist + r <= b.radius) return;
    if (dist + b.radius <= r) {
        b.center = c;
        b.radius = r;
        return;
    }
    // The smallest sphere around both spans their far sides. With radii 1 and 1 and centres 4
    // apart the new radius is 3, and the centre moves 2, to the midpoint. dist cannot be zero
    // here, since for a shared centre one of the two tests above has already returned.
    float grown = (dist + b.radius + r) * 0.5f;
    b.center = b.center + d * ((grown - b.radius) / dist);
    b.radius = grown;
}

// How coarsely opaque batches are put near to far, metres.
constexpr float kSortBand = 16.0f;

// The clusters of one slot of a clustered mesh that are on screen and within
// the draw distance, as runs of neighbouring ones, each one draw.
void AddClusters(RenderList::View& view, const std::array<Plane, 6>& planes, const MeshRef& mesh,
                 int subMesh, const MaterialRef& mat, const Matrix4x4& m, const MeshRenderer& r,
                 RenderList::Stats& stats) {
    float scale = MaxScale(m);
    // Points into view.opaque, whose elements move when it grows. It stays valid because the one
    // push_back in this loop sets it again straight after.
    RenderList::Instanced* run = nullptr;
    for (const Mesh::Cluster& cl : mesh->clusters) {
        if (cl.subMesh != subMesh) continue;
        Vector3 c = m.MultiplyPoint3x4(cl.center);
        float radius = cl.radius * scale;
        float dist = Vector3::Distance(c, view.position);
        if (dist - radius > view.drawDistance || !SphereVisible(planes, c, radius)) {
            ++stats.clustersCulled;
            run = nullptr;
            continue;
        }
        float nearest = std::max(0.0f, dist - radius);
        // Clusters join while their index ranges touch. Three clusters of 300 indices starting at
        // 0, 300 and 600 make one draw of 900; if the middle one is culled, two draws of 300
        // remain.
        if (run && run->firstIndex + run->indexCount == cl.firstIndex) {
            run->indexCount += cl.indexCount;
            run->sortDistance = std::min(run->sortDistance, nearest);
            Enclose(*run, c, radius);
            continue;
        }
        view.opaque.push_back({mesh,
                               subMesh,
                               mat,
                               {m},
                               r.castShadows,
                               r.receiveShadows,
                               nearest,
                               cl.firstIndex,
                               cl.indexCount,
                               c,
                               radius});
        // Each run is an entry with a single model matrix and a non-zero indexCount, which tells
        // the renderer to draw that range instead of the whole slot.
        run = &view.opaque.back();
    }
}

// Fits an orthographic box around the area ahead of the camera, seen along the light. With a reach
// of 100 the centre lies 45 ahead and the box extends 60 to each side, so a little behind the
// camera is covered too. In depth it spans 150 either way from the centre.
Matrix4x4 ShadowMatrix(const RenderList::View& view, const Vector3& lightDir,
                       const QualityLevel& q) {
    float reach = std::max(10.0f, q.shadowDistance);
    Vector3 center = view.position + view.forward * (reach * 0.45f);
    // A light shining almost straight up or down is parallel to the usual up vector, which would
    // leave the rotation undefined, so forward serves as up there.
    Quaternion rot = Quaternion::LookRotation(
        lightDir, std::fabs(lightDir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    // The light's view sits at the origin rather than at the camera, so its axes depend on the
    // sun's direction alone and the texel grid below stays put as the camera moves.
    Matrix4x4 lightView = Matrix4x4::View({0, 0, 0}, rot);
    // Snap the centre to whole shadow-map texels so shadows do not crawl as the camera moves.
    float half = reach * 0.6f;
    // The lower limit of 256 has to match the one ShadowPass uses for the real map, or the
    // snapping steps would not be whole texels. A half width of 60 on a 2048 map gives about
    // 0.0586 per texel.
    float texel = 2 * half / static_cast<float>(std::max(256, q.shadowMapSize));
    Vector3 lc = lightView.MultiplyPoint3x4(center);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    Matrix4x4 proj = Matrix4x4::Orthographic(lc.x - half, lc.x + half, lc.y - half, lc.y + half,
                                             lc.z - 150.0f, lc.z + 150.0f);
    return proj * lightView;
}

}  // namespace

// Size, quality, fog and ambient values are not reset here; BuildScene writes the size and quality
// on each call, the others only when there is a registry.
void RenderList::Clear() {
    views.clear();
    sun = {};
    sky.reset();
    ui.Clear();
    overlay.Clear();
    stats = {};
}

// The order of the walk, and within an object the order of its components, is the order in which
// the graphics add their geometry.
void FrameBuilder::BuildInterface(UiDrawList& out) {
    out.Clear();
    UiMeshBuilder builder(out);
    UiLayout::Walk([&](const GameObject& go, const UiNode& node) {
        for (const auto& c : go.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
                g->Populate(builder, node);
    });
}

void FrameBuilder::BuildOverlay(UiDrawList& out, int width, int height) {
    out.Clear();
    UiMeshBuilder builder(out);
    for (const Overlay::Command& cmd : Overlay::DrawOrder()) {
        // GUI rectangles count from the top; the draw list from the bottom.
        UiNode node;
        // On a screen 600 high, a rectangle at y 10 with height 50 gets its lower edge at 600 - 10
        // - 50 = 540.
        node.rect = {cmd.rect.x, static_cast<float>(height) - cmd.rect.y - cmd.rect.height,
                     cmd.rect.width, cmd.rect.height};
        // A command carries either text or a quad: as soon as there is text, its texture is not
        // used.
        if (cmd.text.empty()) {
            builder.Quad(node, node.rect, {0, 0, 1, 1}, cmd.color, cmd.texture);
        } else {
            TextLayout::Style st;
            st.fontSize = std::max(1, cmd.fontSize);
            TextLayout::Append(builder, node, cmd.text, st, cmd.color);
        }
    }
    (void)width;
}

// The order matters: BuildScene clears the whole list, interface and overlay included, and sets
// the size the overlay is flipped by.
void FrameBuilder::Build(RenderList& out, int width, int height) {
    BuildScene(out, width, height);
    BuildScreen(out);
}

void FrameBuilder::BuildScreen(RenderList& out) {
    BuildInterface(out.ui);
    BuildOverlay(out.overlay, out.width, out.height);
}

void FrameBuilder::BuildScene(RenderList& out, int width, int height) {
    out.Clear();
    // At least one pixel each way, as a minimised window may report zero and the aspect ratio
    // divides by the height.
    out.width = std::max(1, width);
    out.height = std::max(1, height);
    out.quality = QualitySettings::Current();
    RenderRegistry* reg = RenderRegistry::Current();
    // Without a registry the list stays empty of views and sky, which the renderer answers with a
    // plain cleared screen.
    if (!reg) return;
    RenderAssets& assets = RenderAssets::Current();

    out.sky = reg->skybox ? reg->skybox : assets.DefaultSkyMaterial();
    out.fog = reg->fog;
    out.fogColor = reg->fogColor;
    out.fogDensity = reg->fogDensity;
    out.ambientSky = reg->ambientSky;
    out.ambientGround = reg->ambientGround;
    if (Light* sun = Light::sun()) {
        out.sun.present = true;
        out.sun.direction = sun->transform().forward().Normalized();
        out.sun.color = sun->color;
        out.sun.intensity = sun->intensity;
        // Shadows need the consent of both the light and the quality level.
        out.sun.shadows = sun->shadows != LightShadows::None && out.quality.shadows;
        out.sun.shadowStrength = sun->shadowStrength;
    }

    // Shared by the cameras below, so an object seen by several of them has its matrix worked out
    // once.
    WorldMatrices world;
    float aspect = static_cast<float>(out.width) / static_cast<float>(out.height);
    out.stats.renderers = static_cast<int>(reg->renderers.size());
    for (Camera* cam : Camera::allCameras()) {
        RenderList::View view;
        view.camera = cam;
        view.view = cam->ViewMatrix();
        view.projection = cam->ProjectionMatrix(aspect);
        view.position = cam->transform().position();
        view.forward = cam->transform().forward();
        view.clear = cam->clearFlags;
        view.background = cam->backgroundColor;
        view.drawDistance = std::min(cam->farClipPlane, out.quality.drawDistance);
        std::array<Plane, 6> planes = FrustumPlanes(view.projection * view.view);
        Vector3 right = cam->transform().right(), up = cam->transform().up();

        // Opaque batches keyed by mesh, slot, material and shadow flags.
        std::map<std::tuple<uint64_t, int, uint64_t, bool, bool>, size_t> batchOf;
        for (MeshRenderer* r : reg->renderers) {
            GameObject* go = r->gameObject();
            // Bit n of the mask stands for layer n; the & 31 keeps the shift within the width of
            // an int.
            if (!(cam->cullingMask & (1 << (go->layer & 31)))) continue;
            auto* filter = go->GetComponent<MeshFilter>();
            if (!filter) continue;
            MeshRef mesh = filter->mesh();
            if (!mesh || mesh->indices.empty()) continue;
            const Matrix4x4& m = world.Of(*go);
            Vector3 c = m.MultiplyPoint3x4(mesh->boundsCenter());
            float radius = mesh->boundsRadius() * MaxScale(m);
            float dist = Vector3::Distance(c, view.position);
            // The distance test uses the nearest point of the sphere: centre 120 away, radius 30
            // and a limit of 100 gives 90, so the mesh is kept.
            if (dist - radius > view.drawDistance || !SphereVisible(planes, c, radius)) {
                ++out.stats.culled;
                continue;
            }
            ++out.stats.drawn;
            const auto& mats = r->sharedMaterials();
            float nearest = std::max(0.0f, dist - radius);
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                if (mesh->subMeshes[static_cast<size_t>(s)].indexCount == 0) continue;
                // A renderer with fewer materials than slots repeats its last one: with two
                // materials, slots 2 and 3 both use the second. An empty entry falls back to the
                // default, so the renderer can dereference the material unchecked.
                MaterialRef mat = mats.empty()
                                      ? assets.DefaultMaterial()
                                      : mats[std::min(static_cast<size_t>(s), mats.size() - 1)];
                if (!mat) mat = assets.DefaultMaterial();
                if (mat->isTransparent()) {
                    // Transparent slots are neither batched nor split into clusters, since each
                    // must find its own place in the far-to-near order. They sort by the distance
                    // of the centre, opaque ones by their nearest point.
                    RenderList::Instanced t{mesh, s, mat, {m}, r->castShadows, r->receiveShadows,
                                            dist, 0, 0,   c,   radius};
                    view.transparent.push_back(std::move(t));
                    continue;
                }
                if (!mesh->clusters.empty()) {
                    AddClusters(view, planes, mesh, s, mat, m, *r, out.stats);
                    continue;
                }
                // The shadow flags belong to the key because the renderer picks the shader variant
                // and the casters per batch, not per instance.
                auto key =
                    std::make_tuple(mesh->id(), s, mat->id(), r->castShadows, r->receiveShadows);
                auto it = batchOf.find(key);
                if (it == batchOf.end()) {
                    batchOf[key] = view.opaque.size();
                    view.opaque.push_back({mesh,
                                           s,
                                           mat,
                                           {m},
                                           r->castShadows,
                                           r->receiveShadows,
                                           nearest,
                                           0,
                                           0,
                                           c,
                                           radius});
                } else {
                    RenderList::Instanced& b = view.opaque[it->second];
                    b.models.push_back(m);
                    b.sortDistance = std::min(b.sortDistance, nearest);
                    Enclose(b, c, radius);
                }
            }
        }
        std::stable_sort(
            view.transparent.begin(), view.transparent.end(),
            [](const auto& a, const auto& b) { return a.sortDistance > b.sortDistance; });
        // Near to far in bands, so what is hidden behind is mostly not shaded;
        // within a band the order of the scene stays (paint over the road it lies on).
        std::stable_sort(view.opaque.begin(), view.opaque.end(), [](const auto& a, const auto& b) {
            // Distances 3 and 15 fall in the same band of 16 and keep their order; 17 falls in the
            // next and comes later.
            return std::floor(a.sortDistance / kSortBand) < std::floor(b.sortDistance / kSortBand);
        });
        for (const auto& b : view.opaque) {
            out.stats.instances += static_cast<int>(b.models.size());
            // A count of zero means the whole slot. 300 indices drawn for four models add 400
            // triangles. Transparent entries are counted among the batches only.
            uint32_t count = b.indexCount > 0
                                 ? b.indexCount
                                 : b.mesh->subMeshes[static_cast<size_t>(b.subMesh)].indexCount;
            out.stats.triangles +=
                static_cast<int64_t>(count / 3) * static_cast<int64_t>(b.models.size());
        }
        out.stats.batches += static_cast<int>(view.opaque.size() + view.transparent.size());

        // Particles and lines are filtered by layer alone; neither the frustum nor the draw
        // distance is tested for them.
        for (ParticleSystem* ps : reg->particleSystems)
            if (cam->cullingMask & (1 << (ps->gameObject()->layer & 31)))
                AddParticles(view, *ps, right, up, out.stats);
        for (LineRenderer* lr : reg->lineRenderers)
            if (cam->cullingMask & (1 << (lr->gameObject()->layer & 31))) AddLine(view, *lr);
        out.views.push_back(std::move(view));
    }
    if (out.sun.shadows && !out.views.empty()) {
        out.sun.shadowViewProjection =
            ShadowMatrix(out.views.front(), out.sun.direction, out.quality);
        // Only what lies in the shadow map's box can cast into it.
        std::array<Plane, 6> box = FrustumPlanes(out.sun.shadowViewProjection);
        // This changes the flag in the frame's list, not on the renderer. Only the first view is
        // treated, as ShadowPass draws the casters of that view alone. A batch is kept if its
        // enclosing sphere touches the box, even when some of its instances lie outside.
        for (RenderList::Instanced& b : out.views.front().opaque)
            if (b.castShadows && !SphereVisible(box, b.center, b.radius)) b.castShadows = false;
    }
}

}  // namespace engine
