/*
 * Builds cities for tests in three steps: a road graph from JSON, the places laid out on it, then
 * the geometry from both. Two cities are built on first use and shared as constants for the rest
 * of the program. SmallTownFiles instead writes the small town to disk and lets a City component
 * load it through the engine.
 */
#include "support/CityFixture.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "packages/roads/CityBuilder.h"

namespace testing_support {

const std::string& SmallTownJson() {
    static const std::string text = R"({
  "bounds": [[-300, -300], [300, 300]],
  "defaults": {"cornerRadius": 10, "district": "town"},
  "districts": {
    "town": {"treeSpacing": 20, "lampSpacing": 25},
    "centre": {"height": [20, 40], "frontage": [16, 30], "style": "offices"},
    "works": {"treeSpacing": 0, "lampSpacing": 40, "frontage": [24, 40], "style": "industry"}
  },
  "junctions": {"W": [-200, 0], "X": [0, 0], "E": [200, 0], "S": [0, -200], "SE": [200, -200],
                "N": {"at": [0, 200], "roundabout": 24, "island": 12}, "NE": [200, 200]},
  "roads": [
    {"name": "Main", "lanes": [2, 2], "district": "centre", "path": ["W", "X", "E"], "crossings": [300]},
    {"name": "Cross", "path": ["S", "X", "N"]},
    {"name": "Top", "path": ["N", "NE", "E"], "cornerRadius": 6},
    {"name": "Back", "lanes": [2, 0], "district": "works", "path": ["S", "SE", "E"]}
  ],
  "places": [
    {"name": "Stop", "kind": "stop", "road": "Cross", "at": 100, "side": "right"},
    {"name": "Lot", "kind": "carpark", "road": "Main", "at": 100, "side": "left", "count": 6},
    {"name": "Fuel", "kind": "fuel", "road": "Top", "at": 100, "side": "right", "count": 2}
  ]
})";
    return text;
}

// The JSON comes in as text; file is just the name handed to the parser with it. Places must exist
// before the geometry, which takes them as input.
BuiltCity BuildCity(const std::string& json, const std::string& file) {
    BuiltCity c{packages::RoadGraph::Parse(json, file), {}, {}};
    c.places = packages::PlaceLayout::MakeAll(c.graph);
    c.geometry = packages::CityBuilder::Build(c.graph, c.places);
    return c;
}

const BuiltCity& SmallTown() {
    static const BuiltCity city = BuildCity(SmallTownJson());
    return city;
}

const BuiltCity& GameCity() {
    // The lambda runs once, when the static is first needed. It follows BuildCity's steps but
    // loads the graph from disk.
    static const BuiltCity city = [] {
        BuiltCity c{
            packages::RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json"), {}, {}};
        c.places = packages::PlaceLayout::MakeAll(c.graph);
        c.geometry = packages::CityBuilder::Build(c.graph, c.places);
        return c;
    }();
    return city;
}

void CopyMaterials(const std::filesystem::path& assetRoot) {
    namespace fs = std::filesystem;
    fs::create_directories(assetRoot / "materials");
    // Not recursive, and copy_file refuses directories, so the materials folder must be flat.
    for (const auto& f : fs::directory_iterator(fs::path(KERBSIDE_ASSET_DIR) / "materials"))
        fs::copy_file(f.path(), assetRoot / "materials" / f.path().filename(),
                      fs::copy_options::overwrite_existing);
}

void SmallTownFiles::SetUp() {
    CoreFixture::SetUp();
    // Drops cities kept by earlier tests, so that this one builds from its own files.
    packages::City::ClearCache();
    CopyMaterials(root());
    WriteFile("city/Small.json", SmallTownJson());
}

void SmallTownFiles::TearDown() {
    packages::City::ClearCache();
    CoreFixture::TearDown();
}

packages::City* SmallTownFiles::MakeCity(const std::string& name, const std::string& graph) {
    eng();
    engine::GameObject* o = engine::GameObject::Create(name);
    // Inactive while the component is added, so that graphName is set before the city starts;
    // activating the object then runs it.
    o->SetActive(false);
    auto* c = o->AddComponent<packages::City>();
    c->graphName = graph;
    o->SetActive(true);
    return c;
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    // Height is left out: (0, 5, 0) and (3, 9, 4) are 5 apart.
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace testing_support
