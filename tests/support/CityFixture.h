#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "packages/roads/City.h"
#include "packages/roads/CityGeometry.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/RoadGraph.h"
#include "support/CoreFixture.h"

namespace testing_support {

// A small town with one of everything the city builder handles: a cross
// of a four-lane and a two-lane road, a bend, a T, a roundabout, a one-way
// street, a mid-block crossing, a bus stop, a car park, a petrol station
// and districts of two styles (one without trees).
const std::string& SmallTownJson();

// A graph with its places and the city built from it.
struct BuiltCity {
    packages::RoadGraph graph;
    std::vector<packages::PlaceLayout> places;
    packages::CityGeometry geometry;
};

BuiltCity BuildCity(const std::string& json, const std::string& file = "town.json");
// The small town, built once per test program.
const BuiltCity& SmallTown();
// The game's own city (assets/city/City.json), built once per test program.
const BuiltCity& GameCity();

// Copies the game's material files into an asset folder, so a city built
// there finds every material it names.
void CopyMaterials(const std::filesystem::path& assetRoot);

// A throwaway asset folder holding the game's materials and the small town
// as city/Small.json; no build of the city is kept from one test to the next.
class SmallTownFiles : public coretest::CoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A City of `graph` on a new object, run at once.
    packages::City* MakeCity(const std::string& name, const std::string& graph = "city/Small");
};

// Flat distance between two points.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b);

}  // namespace testing_support
