/*
 * Runs the City component inside a real engine and checks what it puts into the world: slot
 * objects, colliders and tags, breakable props, edge walls, walkable areas and the drawn picture.
 * CityTest works on the game's own city data, while CityFileTest writes small town files to try
 * the build cache and bad input. Many tests compare the objects in the world with the geometry the
 * city was built from, often by casting a ray straight down. The last test draws in a child
 * process and examines the saved pictures in the parent.
 */
#include "packages/roads/City.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "packages/roads/CityMeshWriter.h"
#include "packages/roads/StreetDressing.h"
#include "support/CityFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using packages::City;
using packages::CityRegion;
using packages::RoadGraph;
using testing_support::FlatDistance;

// The game's own city on the real data files.
class CityTest : public ::testing::Test {
protected:
    // Gives the engine the real assets but a temporary data folder, so a run leaves nothing in the
    // player's own data. The engine must exist before an object is created.
    CityTest() {
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = data_.path();
        eng_ = std::make_unique<engine::Engine>(config);
    }
    // The city is built by the time AddComponent returns, so callers can use its geometry at once.
    // A failed build is reported here, and the pointer is still handed back.
    City* MakeCity() {
        city_ = GameObject::Create("City");
        City* c = city_->AddComponent<City>();
        EXPECT_TRUE(c->built());
        return c;
    }
    // The collider a downward ray meets first, and the first one tagged
    // "Road" (the ground the game drives and walks on).
    struct Down {
        // The heights and the tag mean something only when the matching flag is set.
        bool any = false, road = false;
        float firstY = 0, roadY = 0;
        std::string firstTag;
    };
    // Ignores p.y: the ray starts at height 300 and reaches down to -100. The loop takes the first
    // hit as the topmost, so it relies on RaycastAll returning hits from near to far.
    static Down CastDown(const Vector3& p) {
        Down d;
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll({p.x, 300, p.z}, {0, -1, 0}, 400)) {
            const std::string& tag = h.collider->gameObject()->tag;
            if (!d.any) {
                d.any = true;
                d.firstY = h.point.y;
                d.firstTag = tag;
            }
            if (!d.road && tag == "Road") {
                d.road = true;
                d.roadY = h.point.y;
            }
        }
        return d;
    }

    // Members are destroyed in reverse order, so the engine is gone before its data folder is
    // removed.
    testing_support::TempDir data_;
    std::unique_ptr<engine::Engine> eng_;
    GameObject* city_ = nullptr;
};

TEST_F(CityTest, ResolvesNamedPlacesAndMakesAnObjectForEverySlot) {
    City* c = MakeCity();
    EXPECT_EQ(City::Instance(), c);
    std::string error;
    const packages::PlaceSlot* wait3 =
        packages::PlaceLayout::Find(c->places(), "MarketNorth/wait3");
    ASSERT_NE(wait3, nullptr);
    City::Lookup found = c->Resolve("MarketNorth/wait3");
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.pose.position, wait3->pose.position);
    EXPECT_EQ(found.pose.yaw, wait3->pose.yaw);
    // A place name without a slot resolves to the slot named park.
    EXPECT_EQ(c->Resolve("MarketNorth").pose.position,
              packages::PlaceLayout::Find(c->places(), "MarketNorth/park")->pose.position);
    EXPECT_EQ(c->Resolve("FuelEast/pump9").error, "place 'FuelEast' has no slot 'pump9'");
    EXPECT_EQ(c->Resolve("Atlantis/gate").error, "no place named 'Atlantis'");

    // Every slot of every place is an object, posed.
    for (const auto& place : c->places())
        for (const auto& slot : place.slots) {
            GameObject* o = GameObject::Find("City/Places/" + place.name + "/" + slot.name);
            ASSERT_NE(o, nullptr) << place.name << "/" << slot.name;
            EXPECT_LT(FlatDistance(o->transform().position(), slot.pose.position), 1e-3f);
            EXPECT_NEAR(o->transform().position().y, slot.pose.position.y, 1e-4f);
            Vector3 f = o->transform().forward();
            Vector3 want = packages::Polyline::DirectionOfYaw(slot.pose.yaw);
            // Both directions have unit length, so their dot product is the cosine of the angle
            // between them: above 0.9999 means less than about 0.8 degrees apart. This avoids
            // comparing yaws that differ by a full turn.
            EXPECT_GT(f.x * want.x + f.z * want.z, 0.9999f) << place.name << "/" << slot.name;
        }
    // The furniture with its colliders: the canopy stands on four pillars,
    // the garage is two walls and a roof.
    GameObject* canopy = GameObject::Find("City/Places/FuelEast/Furniture/Canopy");
    ASSERT_NE(canopy, nullptr);
    EXPECT_EQ(canopy->GetComponents<engine::BoxCollider>().size(), 4u);
    GameObject* garage = GameObject::Find("City/Places/MechanicsYard/Furniture/Garage");
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->GetComponents<engine::BoxCollider>().size(), 3u);
    EXPECT_NE(GameObject::Find("City/Places/FuelEast/Furniture/Pump2"), nullptr);
    EXPECT_NE(GameObject::Find("City/Places/PoliceCheckpost/Furniture/Booth"), nullptr);
    // The check post's boom is the scene's working barrier, on its slot.
    EXPECT_EQ(GameObject::Find("City/Places/PoliceCheckpost/Furniture/Barrier"), nullptr);
    EXPECT_NE(GameObject::Find("City/Places/PoliceCheckpost/boom"), nullptr);

    eng_->world().Destroy(*city_);
    // Destroy is followed by one frame before the instance is expected to be cleared. Tests that
    // need an object gone at once call DestroyNow instead.
    eng_->RunFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(City::Instance(), nullptr);
}

TEST_F(CityTest, GroundRoadsPavementsAndKerbsAreRoadTheRestIsNot) {
    MakeCity();
    EXPECT_EQ(GameObject::Find("City/Ground")->tag, "Road");
    for (const char* group : {"Roads", "Markings", "Kerbs", "Pavements", "Blocks"}) {
        GameObject* g = GameObject::Find(std::string("City/") + group);
        ASSERT_NE(g, nullptr) << group;
        ASSERT_GT(g->transform().childCount(), 10) << group;
        // The tag is checked on the tile objects, since the ray tests read it from the object that
        // holds the collider.
        for (GameObject* tile : g->transform().children()) EXPECT_EQ(tile->tag, "Road") << group;
    }
    for (const char* group : {"Buildings", "Dressing", "Places", "Edge"}) {
        GameObject* g = GameObject::Find(std::string("City/") + group);
        ASSERT_NE(g, nullptr) << group;
        // Looks at colliders at any depth under the group, because a single one tagged Road would
        // count as ground to drive on.
        for (auto* col : g->GetComponentsInChildren<engine::Collider>())
            EXPECT_NE(col->gameObject()->tag, "Road") << col->gameObject()->Path();
    }
}

TEST_F(CityTest, RaysFindTheRoadOnEveryLaneAndTheRaisedPavementBesideIt) {
    City* c = MakeCity();
    const RoadGraph& g = c->graph();
    const packages::CityGeometry& geo = *c->geometry();
    int lanePoints = 0, pavementPoints = 0;
    for (size_t si = 0; si < g.segments().size(); ++si) {
        const auto& seg = g.segments()[si];
        const auto& road = g.roads()[seg.road];
        float len = seg.centre.length();
        // Despite its name this is true over a roundabout's island and up to 1 m beyond its edge.
        // A road's centre line runs on to the middle of the junction, so its last lane points can
        // fall on the raised island, where height 0 would be wrong.
        auto inRing = [&](const Vector3& p) {
            for (int j : {seg.from, seg.to}) {
                const auto& jn = g.junctions()[j];
                if (jn.IsRoundabout() && FlatDistance(p, jn.position) < jn.islandRadius + 1)
                    return true;
            }
            return false;
        };
        // Samples every 10 m and keeps 2 m away from both ends. A 45 m segment is sampled at 2,
        // 12, 22, 32 and 42.
        for (float d = 2; d < len - 2; d += 10) {
            for (bool forward : {true, false})
                for (int lane = 0; lane < road.Lanes(forward); ++lane) {
                    Vector3 p = seg.centre.OffsetPointAt(d, road.LaneOffset(forward, lane));
                    if (inRing(p)) continue;
                    Down hit = CastDown(p);
                    ASSERT_TRUE(hit.any) << road.name << " at " << seg.startAt + d;
                    // Nothing stands on a lane: the first thing below is the road.
                    ASSERT_EQ(hit.firstTag, "Road") << road.name << " at " << seg.startAt + d;
                    ASSERT_NEAR(hit.firstY, 0.0f, 1e-3f) << road.name << " at " << seg.startAt + d;
                    ++lanePoints;
                }
            for (float side : {-1.0f, 1.0f}) {
                // The middle of the pavement: for a 7 m road with a 3 m pavement that is 3.5 + 1.5
                // = 5 m from the centre line.
                Vector3 p = seg.centre.OffsetPointAt(
                    d, side * (road.width() * 0.5f + road.pavement * 0.5f));
                if (geo.RegionAt(p) != CityRegion::Pavement) continue;  // a junction, a driveway
                Down hit = CastDown(p);
                // Uses the first Road hit instead of the first hit, because a lamp, tree or other
                // object may stand on the pavement above it.
                ASSERT_TRUE(hit.road) << road.name << " pavement at " << seg.startAt + d;
                ASSERT_NEAR(hit.roadY, RoadGraph::kKerbHeight, 1e-3f)
                    << road.name << " pavement at " << seg.startAt + d;
                ++pavementPoints;
            }
        }
    }
    // Points can be skipped above, so these minimums make sure the loops really tested a city's
    // worth of them.
    EXPECT_GT(lanePoints, 5000);
    EXPECT_GT(pavementPoints, 3000);
}

TEST_F(CityTest, BuildingsAndStreetFurnitureStandWhereTheyAreDrawn) {
    City* c = MakeCity();
    const packages::CityGeometry& geo = *c->geometry();
    for (const auto& b : geo.buildings) {
        // The box is stored by its centre, so the roof is half the height above it.
        float top = b.box.center.y + b.box.size.y * 0.5f;
        auto fp = b.box.Footprint();
        // Inside each corner and in the middle, a ray from above lands on the roof.
        std::vector<Vector3> spots = {b.box.center};
        // Moves each corner 5 % of the way to the middle, so the ray does not run exactly along a
        // wall. A corner 5 m from the middle along an axis is tested at 4.75 m.
        for (const Vector3& corner : fp)
            spots.push_back(Vector3::Lerp(corner, b.box.center, 0.05f));
        for (const Vector3& s : spots) {
            Down hit = CastDown({s.x, 0, s.z});
            ASSERT_TRUE(hit.any);
            ASSERT_NEAR(hit.firstY, top, 1e-2f) << b.style << " at " << s.x << ", " << s.z;
            ASSERT_NE(hit.firstTag, "Road");
        }
    }
    for (const auto& p : geo.props) {
        // From above, a ray meets the top of the prop's trunk or post first.
        Down hit = CastDown(p.position);
        ASSERT_TRUE(hit.any);
        // The expected top comes from the same function that describes a prop's collider box, so
        // the check follows changes in the prop's size.
        auto box = packages::StreetDressing::Collider(p);
        EXPECT_NEAR(hit.firstY, box.center.y + box.size.y * 0.5f, 1e-2f)
            << p.kind << " at " << p.position.x << ", " << p.position.z;
        EXPECT_NE(hit.firstTag, "Road") << p.kind;
    }
}

// The test keeps its own list of the kinds a city treats as breakable by default. A change to that
// default has to be repeated here.
bool IsBreakableKind(const std::string& kind) {
    return kind == "lamp" || kind == "hydrant";
}

// The object that draws a tile's breakable props and holds their boxes.
GameObject* BreakablesOf(const packages::CityTile& t) {
    // The name is built from the tile's column and row, and the result is null for a tile that has
    // no such object.
    return GameObject::Find("City/Dressing/Tile" + std::to_string(t.column) + "_" +
                            std::to_string(t.row) + "/Breakables");
}

TEST_F(CityTest, LampsAndHydrantsAreDrawnApartEachWithABoxOfItsOwn) {
    City* c = MakeCity();
    const packages::CityGeometry& geo = *c->geometry();
    size_t breakables = 0, lamps = 0, hydrants = 0;
    for (size_t i = 0; i < geo.props.size(); ++i) {
        const std::string& kind = geo.props[i].kind;
        EXPECT_EQ(c->IsBreakable(i), IsBreakableKind(kind)) << kind << " " << i;
        lamps += kind == "lamp";
        hydrants += kind == "hydrant";
    }
    EXPECT_GT(lamps, 900u);
    EXPECT_GT(hydrants, 200u);
    for (const auto& t : geo.tiles) {
        std::string name = "Tile" + std::to_string(t.column) + "_" + std::to_string(t.row);
        GameObject* apart = BreakablesOf(t);
        // A tile without breakable props must have no object at all, not an empty one.
        if (t.breakables.empty()) {
            EXPECT_EQ(apart, nullptr) << name;
            continue;
        }
        breakables += t.breakables.size();
        ASSERT_NE(apart, nullptr) << name;
        EXPECT_TRUE(apart->isStatic);
        // Nothing hidden: the tile draws the look kept with the build.
        auto* filter = apart->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        // Compares the mesh references, not their contents: while nothing is hidden the tile
        // shares the build's mesh.
        EXPECT_EQ(filter->mesh(), t.breakablesLook.mesh) << name;
        EXPECT_TRUE(apart->GetComponent<engine::MeshRenderer>()->enabled());
        auto boxes = apart->GetComponentsInChildren<engine::BoxCollider>();
        EXPECT_EQ(boxes.size(), t.breakables.size()) << name;
        for (auto* box : boxes) {
            EXPECT_TRUE(box->gameObject()->isStatic);
            EXPECT_TRUE(box->enabled());
        }
    }
    // None of them is in the rest of the dressing's collider meshes.
    size_t meshed = 0;
    for (const auto& t : geo.tiles) meshed += t.propBoxes.size();
    // Each prop has its box in exactly one of two places, the tile's collider mesh or a breakable
    // of its own, so the two counts add up to the number of props.
    EXPECT_EQ(meshed + breakables, geo.props.size());
    EXPECT_EQ(breakables, lamps + hydrants);
}

TEST_F(CityTest, TheBreakablePropsNearAPointAreTheLampsAndHydrantsWithinReach) {
    City* c = MakeCity();
    const packages::CityGeometry& geo = *c->geometry();
    const RoadGraph& g = c->graph();
    int found = 0;
    // Takes every third junction, and an offset point so that the search does not start exactly on
    // a junction's middle.
    for (size_t j = 0; j < g.junctions().size(); j += 3)
        for (float radius : {0.0f, 12.0f, 35.0f, 120.0f}) {
            Vector3 at = g.junctions()[j].position + Vector3{7, 1, -4};
            std::vector<size_t> want;
            // A plain search over all props gives the expected answer. Distance is measured in
            // three dimensions, the limit itself counts as near, and the indices come out in
            // rising order, which the comparison below also requires.
            for (size_t i = 0; i < geo.props.size(); ++i)
                if (IsBreakableKind(geo.props[i].kind) &&
                    Vector3::Distance(geo.props[i].position, at) <= radius)
                    want.push_back(i);
            EXPECT_EQ(c->BreakablePropsNear(at, radius), want)
                << "junction " << j << ", " << radius;
            found += static_cast<int>(want.size());
        }
    EXPECT_GT(found, 300);
    // One past the last index is the first that does not exist, and it gives null instead of an
    // error.
    EXPECT_EQ(c->Prop(geo.props.size()), nullptr);
    EXPECT_EQ(c->Prop(3), &geo.props[3]);
}

TEST_F(CityTest, HidingAPropDrawsItsTileWithoutItAndTakesItsBoxAway) {
    City* c = MakeCity();
    const packages::CityGeometry& geo = *c->geometry();
    for (const char* kind : {"lamp", "hydrant"}) {
        // A prop of the kind on a tile with others of its kind.
        size_t pick = geo.props.size(), tile = 0;
        // The break leaves just the inner loop. The outer one stops because pick no longer equals
        // the prop count, which stands for nothing found yet.
        for (size_t t = 0; t < geo.tiles.size() && pick == geo.props.size(); ++t)
            for (size_t i : geo.tiles[t].breakables)
                if (geo.props[i].kind == kind && geo.tiles[t].breakables.size() > 3) {
                    pick = i;
                    tile = t;
                    break;
                }
        ASSERT_LT(pick, geo.props.size()) << kind;
        const packages::CityProp& prop = geo.props[pick];
        const auto& t = geo.tiles[tile];
        GameObject* apart = BreakablesOf(t);
        ASSERT_NE(apart, nullptr);
        auto* filter = apart->GetComponent<engine::MeshFilter>();
        // Keeps hold of the mesh drawn before the change, so the later ones can be compared with
        // it.
        const engine::MeshRef before = filter->mesh();
        const size_t keptVertices = t.breakablesLook.mesh->vertices.size();
        packages::CityMeshWriter own("one");
        // Builds the prop's look alone in a separate writer, to learn how many vertices should
        // disappear from the tile.
        packages::StreetDressing::AddLook(own, prop, 0);
        const size_t ownVertices = own.Finish().mesh->vertices.size();
        const auto box = packages::StreetDressing::Collider(prop);
        const float top = box.center.y + box.size.y * 0.5f;
        // Confirms that the box is there to begin with; otherwise finding it gone later would
        // prove nothing.
        ASSERT_NEAR(CastDown(prop.position).firstY, top, 1e-2f) << kind;

        EXPECT_TRUE(c->HideProp(pick));
        EXPECT_TRUE(c->IsHidden(pick));
        EXPECT_EQ(filter->mesh()->vertices.size(), before->vertices.size() - ownVertices) << kind;
        EXPECT_EQ(t.breakablesLook.mesh->vertices.size(), keptVertices)
            << "the look kept with the build is not changed";
        Down hidden = CastDown(prop.position);
        // With the box gone the same ray goes on down to the pavement, at kerb height.
        EXPECT_EQ(hidden.firstTag, "Road") << kind << ": its box is still there";
        EXPECT_NEAR(hidden.firstY, RoadGraph::kKerbHeight, 1e-3f) << kind;
        EXPECT_TRUE(c->HideProp(pick)) << "hiding twice is hiding once";
        EXPECT_EQ(filter->mesh()->vertices.size(), before->vertices.size() - ownVertices);

        EXPECT_TRUE(c->ShowProp(pick));
        EXPECT_FALSE(c->IsHidden(pick));
        const engine::Mesh& back = *filter->mesh();
        ASSERT_EQ(back.vertices.size(), before->vertices.size()) << kind;
        EXPECT_EQ(back.indices, before->indices);
        // Compares the vertices byte for byte, so the restored mesh must have the same values in
        // the same order, not merely as many.
        EXPECT_EQ(std::memcmp(back.vertices.data(), before->vertices.data(),
                              back.vertices.size() * sizeof(back.vertices[0])),
                  0)
            << kind << ": shown again, the tile looks as it did";
        EXPECT_NEAR(CastDown(prop.position).firstY, top, 1e-2f) << kind;
    }
}

TEST_F(CityTest, ATileWithAllItsBreakablePropsHiddenDrawsNone) {
    City* c = MakeCity();
    const packages::CityGeometry& geo = *c->geometry();
    size_t tile = 0;
    while (geo.tiles[tile].breakables.empty()) ++tile;
    const auto& t = geo.tiles[tile];
    GameObject* apart = BreakablesOf(t);
    ASSERT_NE(apart, nullptr);
    auto* renderer = apart->GetComponent<engine::MeshRenderer>();
    for (size_t i : t.breakables) ASSERT_TRUE(c->HideProp(i));
    // With nothing left to draw the renderer is switched off, and showing a single prop must
    // switch it on again.
    EXPECT_FALSE(renderer->enabled());
    ASSERT_TRUE(c->ShowProp(t.breakables.back()));
    EXPECT_TRUE(renderer->enabled());
    packages::CityMeshWriter own("one");
    packages::StreetDressing::AddLook(own, geo.props[t.breakables.back()], 0);
    EXPECT_EQ(apart->GetComponent<engine::MeshFilter>()->mesh()->vertices.size(),
              own.Finish().mesh->vertices.size());
    // The one prop shown may use fewer materials than the full tile did, so the material list has
    // to shrink along with the sub-meshes.
    EXPECT_EQ(renderer->sharedMaterials().size(),
              apart->GetComponent<engine::MeshFilter>()->mesh()->subMeshes.size());
}

TEST_F(CityTest, OnlyBreakablePropsCanBeHidden) {
    // Set up before the city is made, so it is already listening when the errors are logged.
    engine::LogCapture log;
    City* c = MakeCity();
    const packages::CityGeometry& geo = *c->geometry();
    size_t tree = 0;
    while (geo.props[tree].kind != "tree") ++tree;
    struct Case {
        size_t index;
        std::string message;
    };
    const std::vector<Case> cases = {
        {tree, "prop " + std::to_string(tree) + " is a tree, not one of the breakable kinds"},
        {geo.props.size(), "prop " + std::to_string(geo.props.size()) + " does not exist"},
    };
    for (const Case& k : cases) {
        int before = log.Count(engine::LogLevel::Error);
        EXPECT_FALSE(c->HideProp(k.index)) << k.message;
        EXPECT_FALSE(c->ShowProp(k.index)) << k.message;
        EXPECT_FALSE(c->IsHidden(k.index)) << k.message;
        // HideProp and ShowProp each log one error, and asking IsHidden logs none: two in all for
        // each bad index.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), before + 2) << k.message;
        EXPECT_TRUE(log.Contains("City on 'City': " + k.message)) << k.message;
    }
}

TEST_F(CityTest, TheEdgeWallsStopABodyDrivenAtThem) {
    City* c = MakeCity();
    const Vector3 lo = c->graph().boundsMin(), hi = c->graph().boundsMax();
    struct Run {
        Vector3 start, velocity;
    };
    const float k = RoadGraph::kKerbHeight;
    // From 30 m inside, over the open ground behind the outer road's houses.
    const std::vector<Run> runs = {{{0, k + 1.6f, hi.z - 30}, {0, 0, 25}},
                                   {{0, k + 1.6f, lo.z + 30}, {0, 0, -25}},
                                   {{hi.x - 30, k + 1.6f, 0}, {25, 0, 0}},
                                   {{lo.x + 30, k + 1.6f, 0}, {-25, 0, 0}}};
    for (const Run& run : runs) {
        GameObject* bus = GameObject::Create("Bus");
        // Turns the body to face its direction of travel, so the 12 m length points at the wall in
        // all four runs.
        bus->transform().SetPositionAndRotation(
            run.start, engine::Quaternion::LookRotation(run.velocity.Normalized()));
        bus->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 3.0f, 12.0f});
        auto* body = bus->AddComponent<engine::Rigidbody>();
        body->mass = 12000;
        body->SetVelocity(run.velocity);
        float furthest = 0;
        Vector3 dir = run.velocity.Normalized();
        // 150 steps of 0.02 s are 3 s. At 25 m/s an unhindered body would cover up to 75 m, far
        // more than the 30 m to the bounds.
        for (int step = 0; step < 150; ++step) {
            eng_->Frame(0.02f);
            Vector3 p = bus->transform().position();
            // Measures progress along the direction of travel and keeps the largest value, so a
            // bounce back from the wall does not hide how far the body got.
            furthest =
                std::max(furthest, (p.x - run.start.x) * dir.x + (p.z - run.start.z) * dir.z);
        }
        Vector3 p = bus->transform().position();
        // It got to the wall (its nose at the bounds) and no further.
        EXPECT_GT(furthest, 30 - 6 - 1.5f);
        // A body stopped with its nose at the bounds has its middle 6 m inside them, and 5 m
        // allows for a small overlap with the wall.
        EXPECT_TRUE(p.x > lo.x + 5 && p.x < hi.x - 5 && p.z > lo.z + 5 && p.z < hi.z - 5)
            << "the body left the city at " << p.x << ", " << p.z;
        // Removed at once, so the next run starts without an old body in the way.
        eng_->world().DestroyNow(*bus);
    }
}

TEST_F(CityTest, APersonWalksFromAStopAcrossAZebraToTheOtherSideOfTheRoad) {
    City* c = MakeCity();
    const RoadGraph& g = c->graph();
    const packages::CityGeometry& geo = *c->geometry();
    City::Lookup wait = c->Resolve("MarketNorth/wait1");
    ASSERT_TRUE(wait.ok());
    // The same spot mirrored across the road: the pavement opposite.
    const int road = g.FindRoad("MarketStreet");
    auto onRoad = g.RoadLine(road).Project(wait.pose.position);
    // Uses the same distance along the road and passes the projected distance as the sideways
    // offset. The region check below confirms that the spot is on a pavement.
    Vector3 opposite = g.PointOnRoad(road, onRoad.along, onRoad.distance);
    ASSERT_EQ(geo.RegionAt(opposite), CityRegion::Pavement);

    std::vector<GameObject*> near = c->WalkwaysNear(wait.pose.position, 150);
    int blocks = 0, crossings = 0;
    // rfind with position 0 tests whether the name starts with Crossing. Whatever does not is
    // counted as a block.
    for (GameObject* o : near) (o->name.rfind("Crossing", 0) == 0 ? crossings : blocks)++;
    EXPECT_GE(blocks, 2);
    EXPECT_GE(crossings, 2);
    GameObject* area = GameObject::Create("StopArea");
    // The object stays inactive while the surface gets its settings and sources. It has its data
    // as soon as it is activated, so anything set after that would come too late for the build.
    area->SetActive(false);
    auto* surface = area->AddComponent<engine::NavMeshSurface>();
    surface->cellSize = 0.3f;
    surface->agentRadius = 0.4f;
    for (GameObject* o : near) surface->sources.push_back(o);
    area->SetActive(true);
    ASSERT_TRUE(surface->hasData());

    std::vector<Vector3> corners;
    auto status = engine::NavigationSystem::Current().CalculatePath(wait.pose.position, opposite, 0,
                                                                    &corners);
    // Requires a complete path: one that ends at the near kerb would not show that the two sides
    // are joined by a crossing.
    ASSERT_EQ(status, engine::NavigationSystem::PathStatus::Complete);
    ASSERT_GE(corners.size(), 2u);
    EXPECT_LT(FlatDistance(corners.back(), opposite), 0.5f);
    // Wherever the path is over the road, it is on a crossing.
    int onCarriageway = 0;
    float length = 0;
    for (size_t k = 1; k < corners.size(); ++k) {
        float l = FlatDistance(corners[k - 1], corners[k]);
        length += l;
        // Walks each straight stretch in steps of 0.25 m. Two equal corners give a length of zero,
        // so the fraction is set to 0 instead of dividing by it.
        for (float t = 0; t <= l; t += 0.25f) {
            Vector3 p = Vector3::Lerp(corners[k - 1], corners[k], l > 0 ? t / l : 0);
            if (geo.RegionAt(p) != CityRegion::Carriageway) continue;
            ++onCarriageway;
            bool onZebra = false;
            for (const auto& x : geo.crossings) {
                Vector3 f = packages::Polyline::DirectionOfYaw(x.yaw);
                Vector3 d = p - x.center;
                // The dot product with the crossing's direction gives the distance along the road,
                // and the cross product the distance across it. Both may exceed half the zebra's
                // size by 0.3 m, since a path can cut slightly over an edge.
                onZebra |= std::fabs(d.x * f.x + d.z * f.z) < x.along * 0.5f + 0.3f &&
                           std::fabs(d.x * f.z - d.z * f.x) < x.across * 0.5f + 0.3f;
            }
            ASSERT_TRUE(onZebra) << "walks on the road off the crossings at " << p.x << ", " << p.z;
        }
    }
    // Without this the loop above would also pass for a path that never touches the road.
    EXPECT_GT(onCarriageway, 10) << "the path never crossed the road";
    EXPECT_GT(length, FlatDistance(wait.pose.position, opposite) + 100)
        << "the nearest crossing is over 50 m away: the walk goes there and back";
}

// The cache and bad files, on a small town in a throwaway asset folder.
class CityFileTest : public testing_support::SmallTownFiles {
protected:
    City* Make(const std::string& graph = "city/Small") { return MakeCity("Town", graph); }
    // Destroys the object at once, so the next Make starts with no earlier city in the world.
    void Drop(City* c) { eng().world().DestroyNow(*c->gameObject()); }
};

TEST_F(CityFileTest, TheSameFileIsBuiltOnceAndAChangedFileAgain) {
    City* a = Make();
    ASSERT_TRUE(a->built());
    const packages::CityGeometry* first = a->geometry();
    // Copied now because the changed file later replaces this build in the cache.
    const size_t props = first->props.size();
    Drop(a);
    City* b = Make();
    // The first City is already destroyed, so an equal address means that the build was kept by
    // the cache and not by the component.
    EXPECT_EQ(b->geometry(), first) << "a second load of the same file builds again";
    EXPECT_EQ(City::CachedCount(), 1u);
    Drop(b);

    std::string changed = testing_support::SmallTownJson();
    // The 17 characters are the length of the text searched for. If the fixture no longer holds
    // that text, find returns npos and replace throws, so the test cannot go on with an unchanged
    // file.
    changed.replace(changed.find("\"lampSpacing\": 25"), 17, "\"lampSpacing\": 50");
    WriteFile("city/Small.json", changed);
    City* d = Make();
    ASSERT_TRUE(d->built());
    EXPECT_NE(d->geometry(), first);
    EXPECT_LT(d->geometry()->props.size(), props) << "fewer lamps in the changed file";
    // The count stays at 1 because the cache replaces the entry for a file instead of adding a
    // second one for its new contents.
    EXPECT_EQ(City::CachedCount(), 1u) << "the changed file replaced what was kept for it";
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(CityFileTest, ABadGraphGivesOneErrorNamingTheFileAndFieldAndBuildsNothing) {
    struct Case {
        const char* what;
        std::string graph, contents, message;
    };
    std::string unknownField = testing_support::SmallTownJson();
    // Drops a letter from the first crossings field, which belongs to the first road, so the
    // message must name roads[0].
    unknownField.replace(unknownField.find("\"crossings\""), 11, "\"crosings\"");
    std::string badLanes = testing_support::SmallTownJson();
    // Nine lanes lies outside the allowed 0 to 4 while the JSON itself stays valid, so the value
    // check has to catch it.
    badLanes.replace(badLanes.find("\"lanes\": [2, 2]"), 15, "\"lanes\": [2, 9]");
    const std::vector<Case> cases = {
        {"not JSON", "city/Broken", "{\"bounds\": [", "Broken.json: not valid JSON"},
        {"unknown field", "city/Typo", unknownField,
         "Typo.json: roads[0] (Main): unknown field 'crosings'"},
        {"bad value", "city/Lanes", badLanes, "Lanes.json: roads[0] (Main).lanes: each count 0..4"},
        {"missing file", "city/Nowhere", "", "Nowhere.json: cannot be read"},
        {"unsafe name", "../../etc/passwd", "", "'../../etc/passwd' is not an asset name"},
    };
    for (const Case& c : cases) {
        // Empty contents mean that no file is written. The missing file and the name that climbs
        // out of the asset folder rely on that.
        if (!c.contents.empty()) WriteFile(c.graph + ".json", c.contents);
        int before = log_.Count(engine::LogLevel::Error);
        City* city = Make(c.graph);
        // Exactly one error: a single fault must not set off a chain of further messages.
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), before + 1) << c.what;
        EXPECT_TRUE(log_.Contains(c.message)) << c.what << ": wanted \"" << c.message << "\"";
        EXPECT_TRUE(log_.Contains("City on 'Town'")) << c.what;
        EXPECT_FALSE(city->built()) << c.what;
        // A failed build leaves no half-made children behind, and the component stays usable
        // enough to answer Resolve with an error.
        EXPECT_EQ(city->gameObject()->transform().childCount(), 0) << c.what;
        EXPECT_EQ(city->Resolve("Stop/park").error, "the city was not built") << c.what;
        Drop(city);
    }
}

TEST_F(CityFileTest, TheBreakableKindsComeFromTheDataAndAreCheckedAgainstThePropKinds) {
    struct Case {
        std::vector<std::string> kinds;
        std::vector<std::string> apart;  // the kinds drawn apart
        std::string warning;
    };
    const std::vector<Case> cases = {
        {{"lamp", "hydrant"}, {"lamp", "hydrant"}, ""},
        {{}, {}, ""},
        {{"bench", "lamp"}, {"bench", "lamp"}, ""},
        {{"lamps"}, {}, "City on 'Town': breakable kind 'lamps' is no kind of prop"},
    };
    // Called for its effect alone, ahead of the first GameObject::Create below.
    eng();
    for (const Case& k : cases) {
        GameObject* o = GameObject::Create("Town");
        // Kept inactive until the graph name and the kinds are set, because the city is built on
        // activation and would otherwise use the defaults.
        o->SetActive(false);
        auto* c = o->AddComponent<City>();
        c->graphName = "city/Small";
        c->breakableKinds = k.kinds;
        int warnings = log_.Count(engine::LogLevel::Warning);
        o->SetActive(true);
        ASSERT_TRUE(c->built());
        // A misspelt kind is a warning and not an error: the city is still built, with no props
        // drawn apart.
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning), warnings + (k.warning.empty() ? 0 : 1));
        if (!k.warning.empty()) {
            EXPECT_TRUE(log_.Contains(k.warning));
        }
        const packages::CityGeometry& geo = *c->geometry();
        size_t apart = 0;
        for (size_t i = 0; i < geo.props.size(); ++i) {
            // The expected answer comes from the case's own list, so every prop is checked,
            // including those that must not be breakable.
            bool want =
                std::find(k.apart.begin(), k.apart.end(), geo.props[i].kind) != k.apart.end();
            EXPECT_EQ(c->IsBreakable(i), want) << geo.props[i].kind;
            apart += want;
        }
        if (!k.apart.empty()) {
            EXPECT_GT(apart, 10u);
        }
        size_t drawnApart = 0;
        // The tiles' lists must hold exactly the breakable props, none lost and none entered
        // twice.
        for (const auto& t : geo.tiles) drawnApart += t.breakables.size();
        EXPECT_EQ(drawnApart, apart);
        Drop(c);
    }
    // Each list of kinds is a build of its own; the same list again is kept.
    EXPECT_EQ(City::CachedCount(), 1u);
    GameObject* o = GameObject::Create("Town");
    o->SetActive(false);
    auto* again = o->AddComponent<City>();
    again->graphName = "city/Small";
    // The same list as in the last case, so this load can reuse what that case left in the cache.
    again->breakableKinds = {"lamps"};
    o->SetActive(true);
    const packages::CityGeometry* kept = again->geometry();
    Drop(again);
    City* d = Make();
    // The file is unchanged here and just the list differs, so the kinds must be part of what
    // decides whether a kept build fits.
    EXPECT_NE(d->geometry(), kept) << "another list of kinds must not take the kept build";
    City* e = Make();
    EXPECT_EQ(e->geometry(), d->geometry());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

struct View {
    const char* name;
    Vector3 eye, target;
};

// One shared list for drawing and checking: the child names its pictures after these views and the
// parent opens them by the same names.
const std::vector<View>& Views() {
    static const std::vector<View> views = {
        {"junction", {-248, 5, -300}, {-250, 0, -245}},
        {"roundabout", {4, 9, -62}, {0, 0, 0}},
        {"carpark", {252, 7, -325}, {232, 0, -372}},
    };
    return views;
}

// In a child process (the GL driver's own allocations then stay out of the
// parent's leak check): the city drawn through the GL renderer in an
// offscreen window, one PNG per view. 0 when written, 77 without GL.
int DrawViews(engine::Engine& eng, const fs::path& folder) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Declared before the renderer, so on return the renderer is destroyed first, while the window
    // and its GL context still exist.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    try {
        engine::Window::Options o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        window = std::make_unique<engine::Window>(o);
        renderer = std::make_unique<engine::GlRenderer>();
    } catch (const std::exception& e) {
        // A machine without GL is not a failure: 77 is passed back as the exit status and the
        // parent skips the test.
        std::fprintf(stderr, "no GL context: %s\n", e.what());
        return 77;
    }
    engine::QualitySettings::SetQualityLevel(3);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({48, -35, 0});
    sun->AddComponent<engine::Light>();
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<engine::Sky>()->material =
        engine::RenderAssets::Current().FindMaterial("SkyClear");
    GameObject* city = GameObject::Create("City");
    // Checked with status 1, so a city that fails to build is reported as a failure and not as a
    // missing GL context.
    if (!city->AddComponent<City>()->built()) return 1;
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->farClipPlane = 1500;
    engine::FrameDriver driver(eng);
    engine::RenderList list;
    for (const View& v : Views()) {
        cam->transform().SetPositionAndRotation(
            v.eye, engine::Quaternion::LookRotation((v.target - v.eye).Normalized()));
        // Draws three frames from each position and saves the picture once, after the last of
        // them.
        for (int k = 0; k < 3; ++k) {
            driver.Frame(1.0f / 60.0f);
            driver.Draw(*renderer, list, window->drawableWidth(), window->drawableHeight());
            renderer->Finish();
        }
        std::string error;
        fs::path file = folder / (std::string("city-") + v.name + ".png");
        // The size given here must match the window size set above, and the parent reads the
        // pixels with the same 1280 by 720.
        if (!renderer->SavePng(file.string(), 1280, 720, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

// What a player would see at a junction, the roundabout and a car park,
// written to build/city-*.png and checked for a town's look.
TEST_F(CityTest, DrawsAJunctionTheRoundaboutAndACarPark) {
    const fs::path build = fs::path(KERBSIDE_BINARY).parent_path().parent_path();
    // Removes pictures of an earlier run, so an old file cannot be mistaken for one drawn now.
    for (const View& v : Views()) fs::remove(build / (std::string("city-") + v.name + ".png"));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it never returns into the test runner and does not run
    // the exit handlers and clean-up it shares with the parent.
    if (child == 0) ::_exit(DrawViews(*eng_, build));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this must hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no GL context";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    for (const View& v : Views()) {
        std::string error;
        auto shot = engine::Texture::Load(
            (build / (std::string("city-") + v.name + ".png")).string(), v.name, &error);
        ASSERT_TRUE(shot) << error;
        // The index arithmetic below assumes rows of 1280 pixels, so the width is asserted first.
        ASSERT_EQ(shot->width(), 1280);
        const std::vector<uint8_t>& px = shot->pixels();
        // Loaded textures keep the bottom row first; y here counts from the top.
        auto at = [&](int x, int y) {
            // Flips the row and multiplies by four bytes per pixel. The top left pixel (0, 0) is
            // in stored row 719, at byte 719 * 1280 * 4 = 3681280.
            return &px[(static_cast<size_t>(719 - y) * 1280 + static_cast<size_t>(x)) * 4];
        };
        // The lower third shows the road: grey asphalt and white paint.
        int grey = 0, white = 0, total = 0;
        // Every second pixel of every second row: 120 rows of 640 make 76800 samples, so the
        // asphalt check below needs more than 15360 grey ones.
        for (int y = 480; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) {
                const uint8_t* p = at(x, y);
                int r = p[0], gr = p[1], b = p[2];
                ++total;
                // Grey means channels close together at medium brightness: (90, 92, 95) counts,
                // while (90, 110, 95) does not because red and green differ by 20.
                if (std::abs(r - gr) < 14 && std::abs(gr - b) < 18 && r > 50 && r < 140) ++grey;
                if (r > 200 && gr > 200 && b > 195) ++white;
            }
        // A town has many colours: walls, roofs, trees, sky.
        std::set<int> colours;
        for (int y = 0; y < 720; y += 3)
            for (int x = 0; x < 1280; x += 3) {
                const uint8_t* p = at(x, y);
                // Keeps the top four bits of each channel, so slight shading does not count as a
                // new colour. (200, 100, 50) becomes 12, 6 and 3, packed as 3171.
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        EXPECT_GT(grey, total / 5) << v.name << ": too little asphalt in view";
        EXPECT_GT(white, 30) << v.name << ": no road paint in view";
        EXPECT_GT(colours.size(), 60u) << v.name << ": too few colours for a town";
    }
}

}  // namespace
