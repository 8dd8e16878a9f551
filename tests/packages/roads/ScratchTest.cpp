#include <gtest/gtest.h>
#include <chrono>
#include "packages/roads/CityBuilder.h"
using namespace packages;
TEST(Scratch, Stats) {
    auto t0 = std::chrono::steady_clock::now();
    RoadGraph g = RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json");
    auto places = PlaceLayout::MakeAll(g);
    CityGeometry c = CityBuilder::Build(g, places);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    size_t boxes=0, props=0; for (auto& t : c.tiles) { boxes += t.buildingBoxes.size(); props += t.propBoxes.size(); }
    std::printf("build %.0f ms tris %zu buildings %zu props %zu crossings %zu walkways %zu kerbLines %zu pieces %zu\n", ms, c.TriangleCount(), c.buildings.size(), c.props.size(), c.crossings.size(), c.walkways.size(), c.kerbLines.size(), c.carriagewayPieces.size());
    std::map<std::string,int> kinds; for (auto& p : c.props) kinds[p.kind]++;
    for (auto& [k,n] : kinds) std::printf("  %s %d\n", k.c_str(), n);
    std::map<std::string,int> styles; for (auto& b : c.buildings) styles[b.style]++;
    for (auto& [k,n] : styles) std::printf("  %s %d\n", k.c_str(), n);
}
