/*
 * Builds the city from its graph file and answers questions about it. Awake reads the file, takes
 * a finished build from a process-wide cache or makes one (graph, then places, then geometry), and
 * MakeChildren turns that into game objects for drawing, collision and navigation. The build is
 * shared and read-only; what changes in play, such as which props are hidden, lives in the City in
 * arrays indexed like the build's props, tiles and walkways. When Awake fails, the queries answer
 * empty and nothing can be hidden.
 */
#include "packages/roads/City.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/AssetName.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "packages/roads/CityBuilder.h"
#include "packages/roads/StreetDressing.h"

namespace packages {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// One finished build. Cities with the same file and kinds can share it through the cache, so it
// must not change once made; state of a single city belongs in City itself.
struct City::Data {
    RoadGraph graph;
    std::vector<PlaceLayout> places;
    CityGeometry geometry;
};

namespace {

engine::Ref<City> g_instance;

// Builds kept for the process, newest last: tests load the gameplay scene
// hundreds of times and the city must not be rebuilt each time.
struct CacheEntry {
    // Path, contents and kinds must all match for a build to be used again. Comparing the whole
    // text means an edited file is noticed without looking at file times.
    std::string path;
    std::string contents;
    std::string kinds;  // the breakable kinds it was built with
    std::shared_ptr<const City::Data> data;
};
constexpr size_t kCacheSize = 3;
std::mutex g_cacheMutex;
std::vector<CacheEntry> g_cache;

// graph() returns a reference, so the empty answer needs an object that outlives the call.
const RoadGraph& EmptyGraph() {
    static const RoadGraph empty;
    return empty;
}

// Opened as binary so the text arrives without newline translation. False means the file could not
// be opened; an empty file is not told apart here.
bool ReadAll(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::shared_ptr<const City::Data> FromCache(const std::string& path, const std::string& contents,
                                            const std::string& kinds) {
    // The lock covers only the search. The shared pointer returned keeps the build alive even if
    // the entry is dropped right afterwards.
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (const CacheEntry& e : g_cache)
        if (e.path == path && e.contents == contents && e.kinds == kinds) return e.data;
    return nullptr;
}

void Keep(const std::string& path, const std::string& contents, const std::string& kinds,
          std::shared_ptr<const City::Data> data) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // A changed file replaces what was kept for it.
    std::erase_if(g_cache, [&](const CacheEntry& e) { return e.path == path; });
    // After the erase above there is at most one build per path, so asking for the same file with
    // other kinds also replaces the old one. The front is the oldest entry kept, not the least
    // recently used, since lookups do not reorder the list.
    g_cache.push_back({path, contents, kinds, std::move(data)});
    if (g_cache.size() > kCacheSize) g_cache.erase(g_cache.begin());
}

// Materials by name; a name missing from the data is reported once per
// build and drawn with the default material.
class Materials {
public:
    explicit Materials(std::string where) : where_(std::move(where)) {}
    // One material per name in the same order, repeats included, so the list still matches the
    // mesh it was made for.
    std::vector<engine::MaterialRef> Get(const std::vector<std::string>& names) {
        std::vector<engine::MaterialRef> out;
        for (const std::string& n : names) out.push_back(Find(n));
        return out;
    }

private:
    engine::MaterialRef Find(const std::string& name) {
        auto it = found_.find(name);
        if (it != found_.end()) return it->second;
        engine::RenderAssets& assets = engine::RenderAssets::Current();
        engine::MaterialRef m;
        try {
            m = assets.FindMaterial(name);
        } catch (const engine::FieldError& e) {
            engine::Log::Error(where_ + ": material '" + name + "': " + e.what());
            m = assets.DefaultMaterial();
        }
        // The fallback is stored under the missing name as well, which is what keeps the error to
        // one report per Materials object.
        return found_.emplace(name, m).first->second;
    }
    std::string where_;
    std::map<std::string, engine::MaterialRef> found_;
};

// Everything the city makes stays where it is made: physics need not watch it.
GameObject* Child(GameObject* parent, const std::string& name, const std::string& tag = {}) {
    GameObject* o = GameObject::Create(name, parent);
    if (!tag.empty()) o->tag = tag;
    o->isStatic = true;
    return o;
}

void Draw(GameObject* o, const CityMesh& mesh, Materials& materials, bool shadows) {
    o->AddComponent<engine::MeshFilter>()->SetMesh(mesh.mesh);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterials(materials.Get(mesh.materials));
    r->castShadows = shadows;
}

Quaternion Yaw(float degrees) {
    return Quaternion::Euler(0, degrees, 0);
}

// Boxes that only differ by quarter turns share one turned frame, so a
// tile's colliders sit on a handful of objects instead of one each.
struct Turned {
    // A box as seen from a frame turned by `yaw` degrees, where it lies square to the axes.
    float yaw;
    Vector3 center, size;
    // Grouping loses the original order; this index leads back to the source box, and MakeChildren
    // uses it to tie a collider to its prop.
    size_t index;  // in the list of boxes
};
// Groups boxes by turn in tenths of a degree, from 0 to 899. A box at 270° of size 4 by 3 by 10
// goes to 90°, then to key 0 with size 10 by 3 by 4. One at -30° becomes 150° and ends at key 600,
// sides swapped.
std::map<int, std::vector<Turned>> ByTurn(const std::vector<CityBox>& boxes) {
    std::map<int, std::vector<Turned>> groups;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const CityBox& b = boxes[i];
        // Tenths of a degree in [0, 180): a box turned half round is the same box.
        float yaw = std::fmod(b.yaw, 180.0f);
        if (yaw < 0) yaw += 180;
        // Rounding can reach the end of the range: 179.97° gives 1800, which the remainder brings
        // back to 0.
        int key = static_cast<int>(std::lround(yaw * 10)) % 1800;
        Vector3 size = b.size;
        if (key >= 900) {  // a quarter turn more is the same box with its sides swapped
            key -= 900;
            size = {size.z, size.y, size.x};
        }
        // Taken from the rounded key so the whole group shares one angle. The centre is turned
        // back by this same angle, so it lands where it was once the group's object is turned;
        // only the box's own turn is off, by up to 0.05°.
        float exact = static_cast<float>(key) / 10.0f;
        // The box's centre seen from the turned frame.
        CityPlacement back{{}, -exact};
        groups[key].push_back({exact, back.Turn(b.center), size, i});
    }
    return groups;
}

// Boxes under `parent`, one child per turn, each box made by `add` on it.
template <class Add>
void AddTurnedBoxes(GameObject* parent, const std::string& prefix,
                    const std::vector<CityBox>& boxes, const Add& add) {
    // No boxes means no children. Names use whole degrees, so groups at 12.3° and 12.7° get the
    // same name and should not be looked up by it.
    for (const auto& [key, list] : ByTurn(boxes)) {
        GameObject* g = Child(parent, prefix + std::to_string(key / 10));
        // A group exists only once a box was put in it, so front() is there, and its yaw is that
        // of the whole list.
        g->transform().SetLocalRotation(Yaw(list.front().yaw));
        for (const Turned& t : list) add(*g, t);
    }
}

engine::BoxCollider* AddBoxCollider(GameObject& g, const Turned& t) {
    auto* c = g.AddComponent<engine::BoxCollider>();
    c->SetCenter(t.center);
    c->SetSize(t.size);
    return c;
}

void AddBoxColliders(GameObject* parent, const std::vector<CityBox>& boxes) {
    AddTurnedBoxes(parent, "Colliders", boxes,
                   [](GameObject& g, const Turned& t) { AddBoxCollider(g, t); });
}

void AddObstacles(GameObject* parent, const std::vector<CityBox>& boxes) {
    AddTurnedBoxes(parent, "Obstacles", boxes, [](GameObject& g, const Turned& t) {
        // These boxes go to the navigation mesh only; no collider is added here.
        auto* n = g.AddComponent<engine::NavMeshGeometry>();
        n->shape = engine::NavMeshGeometry::Shape::Box;
        n->area = engine::NavMeshGeometry::Area::Obstacle;
        n->center = t.center;
        n->size = t.size;
    });
}

std::string TileName(const CityTile& t) {
    return "Tile" + std::to_string(t.column) + "_" + std::to_string(t.row);
}

// The breakable kinds as one key for the kept builds: order and repeats do not matter.
std::string KindsKey(std::vector<std::string> kinds) {
    // Sorting comes first because std::unique only removes neighbours that are equal.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    std::string key;
    // The newline after each kind keeps lists apart that would otherwise run together, such as
    // "ab", "c" and "a", "bc".
    for (const std::string& k : kinds) key += k + "\n";
    return key;
}

}  // namespace

City* City::Instance() {
    return g_instance.Get();
}

const RoadGraph& City::graph() const {
    return data_ ? data_->graph : EmptyGraph();
}

const std::vector<PlaceLayout>& City::places() const {
    static const std::vector<PlaceLayout> none;
    return data_ ? data_->places : none;
}

const CityGeometry* City::geometry() const {
    return data_ ? &data_->geometry : nullptr;
}

City::Lookup City::Resolve(const std::string& ref) const {
    Lookup out;
    if (!data_) {
        out.error = "the city was not built";
        return out;
    }
    // Find writes the reason straight into the answer; without a slot the pose keeps its default.
    const PlaceSlot* slot = PlaceLayout::Find(data_->places, ref, &out.error);
    if (slot) out.pose = slot->pose;
    return out;
}

std::vector<GameObject*> City::WalkwaysNear(const Vector3& p, float radius) const {
    std::vector<GameObject*> out;
    if (!data_) return out;
    // Needs MakeChildren to have filled walkways_ in the order of the geometry's walkways, since
    // one index serves both.
    const auto& walkways = data_->geometry.walkways;
    for (size_t i = 0; i < walkways.size() && i < walkways_.size(); ++i) {
        const CityWalkway& w = walkways[i];
        // Distance to the walkway's bounds on the ground plane, 0 on an axis where p lies between
        // them. For bounds from x = 10 to 20 and p.x = 4, dx is 6; with dz = 8 the distance is 10,
        // which a radius of 10 still includes.
        float dx = std::max({w.min.x - p.x, p.x - w.max.x, 0.0f});
        float dz = std::max({w.min.z - p.z, p.z - w.max.z, 0.0f});
        if (std::hypot(dx, dz) > radius) continue;
        if (GameObject* o = walkways_[i].Get()) out.push_back(o);
    }
    return out;
}

const CityProp* City::Prop(size_t index) const {
    if (!data_ || index >= data_->geometry.props.size()) return nullptr;
    return &data_->geometry.props[index];
}

// Skips whole tiles by their bounds on the ground plane, then measures to each prop's position
// with height included. Hidden props are listed too, so callers that want standing ones must also
// ask IsHidden.
std::vector<size_t> City::BreakablePropsNear(const Vector3& p, float radius) const {
    std::vector<size_t> out;
    if (!data_) return out;
    const CityGeometry& geo = data_->geometry;
    for (const CityTile& t : geo.tiles) {
        if (t.breakables.empty()) continue;
        // Only the tiles the circle reaches.
        float dx = std::max({t.min.x - p.x, p.x - t.max.x, 0.0f});
        float dz = std::max({t.min.z - p.z, p.z - t.max.z, 0.0f});
        if (std::hypot(dx, dz) > radius) continue;
        for (size_t i : t.breakables)
            if (Vector3::Distance(geo.props[i].position, p) <= radius) out.push_back(i);
    }
    // Gives ascending prop indices, whatever order the tiles hold them in.
    std::sort(out.begin(), out.end());
    return out;
}

bool City::IsBreakable(size_t index) const {
    // propTile_ holds -1 for props that cannot be broken and is empty until MakeChildren has run,
    // so both cases answer false.
    return index < propTile_.size() && propTile_[index] >= 0;
}

bool City::IsHidden(size_t index) const {
    return index < hidden_.size() && hidden_[index];
}

bool City::HideProp(size_t index) {
    return SetHidden(index, true);
}

bool City::ShowProp(size_t index) {
    return SetHidden(index, false);
}

// Switches one prop's collider and redraws the breakables of its whole tile, since they share a
// mesh. False only for an index that is not a breakable prop; asking for the state it already has
// succeeds without a rebuild.
bool City::SetHidden(size_t index, bool hidden) {
    if (!IsBreakable(index)) {
        const CityProp* prop = Prop(index);
        engine::Log::Error("City on '" + gameObject()->Path() + "': prop " + std::to_string(index) +
                           (prop ? " is a " + prop->kind + ", not one of the breakable kinds"
                                 : " does not exist"));
        return false;
    }
    if (hidden_[index] == hidden) return true;
    // Must be stored before BreakablesLook below, which is given hidden_ to decide what to leave
    // out.
    hidden_[index] = hidden;
    if (engine::BoxCollider* c = propColliders_[index].Get()) c->SetEnabled(!hidden);
    const size_t tile = static_cast<size_t>(propTile_[index]);
    CityMesh look = CityBuilder::BreakablesLook(data_->geometry, tile, hidden_);
    engine::MeshFilter* filter = breakablesTiles_[tile].filter.Get();
    engine::MeshRenderer* renderer = breakablesTiles_[tile].renderer.Get();
    if (filter && renderer) {
        // With every prop of the tile out there is nothing left to draw.
        renderer->SetEnabled(!look.empty());
        Materials materials("City on '" + gameObject()->Path() + "'");
        renderer->SetSharedMaterials(materials.Get(look.materials));
        filter->SetMesh(look.mesh);
    }
    return true;
}

size_t City::CachedCount() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    return g_cache.size();
}

// Cities already standing keep their build through data_; only the next Awake has to build anew.
void City::ClearCache() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

void City::Awake() {
    // Set before anything can fail, so Instance() may return a City without a build. The latest
    // City to wake takes the place of an earlier one.
    g_instance = this;
    const std::string where = "City on '" + gameObject()->Path() + "'";
    if (!engine::AssetName::IsSafe(graphName)) {
        engine::Log::Error(where + ": graph '" + graphName +
                           "' is not an asset name (folders of letters, digits, '_' and '-')");
        return;
    }
    const std::filesystem::path file =
        engine::Engine::Current().config().assetRoot / (graphName + ".json");
    std::string text;
    // The file is read even when a build is cached, because its text is part of the cache key.
    if (!ReadAll(file, text)) {
        engine::Log::Error(where + ": " + file.string() +
                           ": cannot be read (missing or not accessible)");
        return;
    }
    // An unknown kind only draws a warning; it stays in the options and the key, and the build
    // goes on.
    const std::vector<std::string>& known = StreetDressing::Kinds();
    for (const std::string& kind : breakableKinds) {
        if (std::find(known.begin(), known.end(), kind) != known.end()) continue;
        std::string list;
        for (const std::string& k : known) {
            if (!list.empty()) list += ", ";
            list += k;
        }
        engine::Log::Warning(where + ": breakable kind '" + kind + "' is no kind of prop (" + list +
                             ")");
    }
    const std::string kinds = KindsKey(breakableKinds);
    data_ = FromCache(file.string(), text, kinds);
    if (!data_) {
        try {
            // Filled through a non-const pointer and published only when complete. If a step
            // throws, data_ stays null and nothing reaches the cache. The order is fixed: places
            // are made from the graph, geometry from both.
            auto made = std::make_shared<Data>();
            made->graph = RoadGraph::Parse(text, file.string());
            made->places = PlaceLayout::MakeAll(made->graph);
            CityBuilder::Options options;
            options.breakableKinds = breakableKinds;
            made->geometry = CityBuilder::Build(made->graph, made->places, options);
            data_ = made;
            Keep(file.string(), text, kinds, data_);
        } catch (const std::exception& e) {
            engine::Log::Error(where + ": " + e.what());
            return;
        }
    }
    MakeChildren();
}

void City::MakeChildren() {
    const CityGeometry& geo = data_->geometry;
    // Sized before the tile loop, which writes to them by tile and prop index. The -1 marks props
    // as not breakable until a tile claims them, and a new city starts with nothing hidden.
    breakablesTiles_.assign(geo.tiles.size(), {});
    propTile_.assign(geo.props.size(), -1);
    propColliders_.assign(geo.props.size(), {});
    hidden_.assign(geo.props.size(), false);
    GameObject* root = gameObject();
    Materials materials("City on '" + root->Path() + "'");
    if (geo.unfilledRegions > 0)
        engine::Log::Warning("City on '" + root->Path() +
                             "': " + std::to_string(geo.unfilledRegions) +
                             " outlines could not be triangulated and are left open");

    // The "Road" tag marks ground to drive on: Autopilot's sphere casts skip it and its hit count
    // leaves it out. Buildings, dressing and the edge go without the tag, so they count as
    // obstacles. Tile objects are given the tag themselves, as Child sets only the one passed to
    // it.
    GameObject* ground = Child(root, "Ground", "Road");
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetCenter(geo.ground.center);
    box->SetSize(geo.ground.size);

    GameObject* roads = Child(root, "Roads", "Road");
    GameObject* markings = Child(root, "Markings", "Road");
    GameObject* kerbs = Child(root, "Kerbs", "Road");
    GameObject* pavements = Child(root, "Pavements", "Road");
    GameObject* blocks = Child(root, "Blocks", "Road");
    GameObject* buildings = Child(root, "Buildings");
    GameObject* dressing = Child(root, "Dressing");
    for (const CityTile& t : geo.tiles) {
        const std::string name = TileName(t);
        if (!t.asphalt.empty()) Draw(Child(roads, name, "Road"), t.asphalt, materials, false);
        if (!t.markings.empty()) Draw(Child(markings, name, "Road"), t.markings, materials, false);
        if (!t.kerbs.empty()) Draw(Child(kerbs, name, "Road"), t.kerbs, materials, false);
        if (!t.pavements.empty())
            Draw(Child(pavements, name, "Road"), t.pavements, materials, false);
        // Look and collision are separate data, so either one alone is reason enough for the
        // object.
        if (!t.blocks.empty() || !t.colliderTriangles.empty()) {
            // The raised ground of the tile, kerb walls included, is one static mesh.
            GameObject* b = Child(blocks, name, "Road");
            if (!t.blocks.empty()) Draw(b, t.blocks, materials, false);
            if (!t.colliderTriangles.empty())
                b->AddComponent<engine::MeshCollider>()->SetMesh(t.colliderVertices,
                                                                 t.colliderTriangles);
        }
        if (!t.buildings.empty() || !t.buildingBoxes.empty()) {
            GameObject* b = Child(buildings, name);
            if (!t.buildings.empty()) Draw(b, t.buildings, materials, true);
            AddBoxColliders(b, t.buildingBoxes);
        }
        if (!t.dressing.empty() || !t.propTriangles.empty() || !t.breakables.empty()) {
            GameObject* d = Child(dressing, name);
            if (!t.dressing.empty()) Draw(d, t.dressing, materials, true);
            if (!t.propTriangles.empty())
                d->AddComponent<engine::MeshCollider>()->SetMesh(t.propVertices, t.propTriangles);
            if (!t.breakables.empty()) {
                // Apart, so that one can be taken out: its own look and a box each.
                const size_t ti = static_cast<size_t>(&t - geo.tiles.data());
                GameObject* b = Child(d, "Breakables");
                Draw(b, t.breakablesLook, materials, true);
                // Kept so SetHidden can swap the tile's mesh later. The index comes from the
                // address of `t`, so the loop must go on using a reference into geo.tiles, not a
                // copy.
                breakablesTiles_[ti] = {b->GetComponent<engine::MeshFilter>(),
                                        b->GetComponent<engine::MeshRenderer>()};
                // Runs parallel to t.breakables, so a box's index gives its prop. With breakables
                // 12 and 40, box 1 leads to propColliders_[40], whichever turned group it landed
                // in.
                std::vector<CityBox> boxes;
                for (size_t i : t.breakables) {
                    boxes.push_back(StreetDressing::Collider(geo.props[i]));
                    propTile_[i] = static_cast<int>(ti);
                }
                AddTurnedBoxes(b, "Colliders", boxes, [&](GameObject& g, const Turned& turned) {
                    propColliders_[t.breakables[turned.index]] = AddBoxCollider(g, turned);
                });
            }
        }
    }

    GameObject* walkways = Child(root, "Walkways");
    walkways_.clear();
    for (const CityWalkway& w : geo.walkways) {
        GameObject* o = Child(walkways, w.name);
        if (w.isCrossing) {
            // A crossing's object stands at height 0 and carries the box's position and turn; the
            // box's height goes into the component's centre instead. Other walkways bring their
            // own vertices, so their object is not moved.
            o->transform().SetLocalPosition({w.box.center.x, 0, w.box.center.z});
            o->transform().SetLocalRotation(Yaw(w.box.yaw));
            auto* n = o->AddComponent<engine::NavMeshGeometry>();
            n->center = {0, w.box.center.y, 0};
            n->size = w.box.size;
        } else {
            auto* n = o->AddComponent<engine::NavMeshGeometry>();
            n->shape = engine::NavMeshGeometry::Shape::Mesh;
            n->vertices = w.ground.vertices;
            n->triangles = w.ground.triangles;
            AddObstacles(o, w.obstacles);
        }
        // Pushed for both sorts of walkway, which keeps the indices in step with geo.walkways for
        // WalkwaysNear.
        walkways_.push_back(o);
    }

    GameObject* edge = Child(root, "Edge");
    if (!geo.edge.empty()) Draw(edge, geo.edge, materials, false);
    AddBoxColliders(Child(edge, "Walls"), geo.edgeWalls);

    GameObject* places = Child(root, "Places");
    for (size_t i = 0; i < data_->places.size(); ++i) {
        const PlaceLayout& layout = data_->places[i];
        GameObject* p = Child(places, layout.name);
        for (const PlaceSlot& s : layout.slots) {
            GameObject* slot = Child(p, s.name);
            // Slots are objects without components that mark a pose. Resolve does not read them;
            // it answers from the layout data, so moving one does not change where a place is
            // found.
            slot->transform().SetLocalPosition(s.pose.position);
            slot->transform().SetLocalRotation(Yaw(s.pose.yaw));
        }
        // Furniture is matched to places by index, and the list may be shorter than that of the
        // places.
        if (i >= geo.furniture.size() || geo.furniture[i].empty()) continue;
        GameObject* furniture = Child(p, "Furniture");
        for (const CityFurniture& f : geo.furniture[i]) {
            GameObject* fo = Child(furniture, f.name);
            fo->transform().SetLocalPosition(f.pose.position);
            fo->transform().SetLocalRotation(Yaw(f.pose.yaw));
            for (const CityFurniturePart& part : f.parts) {
                GameObject* po = Child(fo, part.name);
                po->transform().SetLocalPosition(part.position);
                po->transform().SetLocalRotation(Quaternion::Euler(part.euler));
                if (!part.mesh.empty()) Draw(po, part.mesh, materials, true);
            }
            // Colliders sit on the piece itself rather than on its parts, and only centre and size
            // are read, so they line up with the piece's own axes.
            for (const CityBox& c : f.colliders) {
                auto* bc = fo->AddComponent<engine::BoxCollider>();
                bc->SetCenter(c.center);
                bc->SetSize(c.size);
            }
        }
    }
}

}  // namespace packages

using packages::City;

// Early, so the city stands before the orchestrator and the level scripts
// ask it for places (the registry at -1000 still comes first).
KERBSIDE_COMPONENT(City, "City") {
    type.ExecutionOrder(-950)
        .Field("graph", &City::graphName)
        .Field("breakable", &City::breakableKinds);
}
