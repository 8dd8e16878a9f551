/*
 * Reads a city description in JSON, checks it and builds linked tables of districts, junctions,
 * segments, roads and places that refer to one another mostly by index. Parse works in a fixed
 * order, since later stages look names up in earlier ones: districts and junctions come before
 * roads, roads before places, and the joined road lines last. A fault found on the way throws
 * RoadGraphError with its position in the file. The lookups at the end read the finished tables,
 * and those by distance along a road use the joined lines or the segments' start distances.
 */
#include "packages/roads/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace packages {

using engine::Vector3;
using nlohmann::json;

namespace {

const std::set<std::string> kPlaceKinds = {"stop",      "terminal",  "fuel",       "garage",
                                           "carpark",   "checkpost", "checkpoint", "market",
                                           "warehouse", "racestart"};

// Reads one file with the path of the value being read, so every message
// says where the fault is.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Gives messages such as "city.json: roads[2] (Main).lanes: expected ...". As it does not
    // return, code after a check can rely on what was checked.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw RoadGraphError(file_ + ": " + where + ": " + what);
    }

    // Turns a misspelt field into an error instead of a silent fallback. "comment" is let through
    // in the objects checked here, so the file can carry notes.
    void Keys(const json& j, const std::string& where, const std::set<std::string>& allowed) const {
        if (!j.is_object()) Fail(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key()) && it.key() != "comment")
                Fail(where, "unknown field '" + it.key() + "'");
    }

    float Number(const json& j, const std::string& where) const {
        if (!j.is_number()) Fail(where, "expected a number");
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e6) Fail(where, "number out of range");
        return static_cast<float>(v);
    }
    // Both limits are allowed values. The fallback is returned unchecked, so 0 can stand for an
    // absent field even where the least allowed value is 12, as for roundabouts.
    float Number(const json& obj, const char* key, const std::string& where, float fallback,
                 float lo, float hi) const {
        if (!obj.contains(key)) return fallback;
        float v = Number(obj[key], where + "." + key);
        if (v < lo || v > hi)
            Fail(where + "." + key, "must be between " + Short(lo) + " and " + Short(hi));
        return v;
    }
    int Int(const json& obj, const char* key, const std::string& where, int fallback, int lo,
            int hi) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        // A value written 3.0 is a float to the parser and is refused here. The range check runs
        // on long long, so 5000000000 fails it rather than wrapping in the cast.
        if (!v.is_number_integer()) Fail(where + "." + key, "expected a whole number");
        long long n = v.get<long long>();
        if (n < lo || n > hi)
            Fail(where + "." + key,
                 "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return static_cast<int>(n);
    }
    std::string Text(const json& obj, const char* key, const std::string& where,
                     const std::string& fallback = {}) const {
        if (!obj.contains(key)) return fallback;
        if (!obj[key].is_string()) Fail(where + "." + key, "expected text");
        return obj[key].get<std::string>();
    }
    // Text gives an empty string for an absent field, so a missing and an empty name fail alike.
    std::string Name(const json& obj, const std::string& where) const {
        std::string n = Text(obj, "name", where);
        if (n.empty()) Fail(where, "needs a \"name\"");
        return n;
    }
    Vector3 Point(const json& j, const std::string& where) const {
        if (!j.is_array() || j.size() != 2) Fail(where, "expected a point [x, z]");
        return {Number(j[0], where + "[0]"), 0, Number(j[1], where + "[1]")};
    }

private:
    static std::string Short(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    std::string file_;
};

// What a road gets when the file sets neither the road's own field nor one under "defaults". An
// empty district leaves the list of districts in the order it was read.
struct Defaults {
    float laneWidth = 3.5f, pavement = 4.0f, speedLimit = 50.0f, cornerRadius = 10.0f;
    std::string district;
};

}  // namespace

float Road::LaneOffset(bool forward, int lane) const {
    // Across the road from its left edge (looking forward): the backward
    // lanes, then the forward ones.
    float left = -width() * 0.5f + static_cast<float>(lanesBackward) * laneWidth;
    // `left` is now the divide between the directions, and lanes count outwards from it. With one
    // backward and two forward lanes of 3.5 and a width of 10.5 it lies at -1.75: forward lanes 0
    // and 1 sit at 0 and 3.5, backward lane 0 at -3.5.
    float i = static_cast<float>(lane) + 0.5f;
    return forward ? left + i * laneWidth : left - i * laneWidth;
}

RoadGraph RoadGraph::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RoadGraphError(file.string() + ": cannot be read (missing or not accessible)");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file.string());
}

RoadGraph RoadGraph::Parse(const std::string& text, const std::string& file) {
    Reader r(file);
    json doc;
    try {
        // The last two arguments make bad syntax throw and let the file hold C-style comments.
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        throw RoadGraphError(file + ": not valid JSON (" + e.what() + ")");
    }
    r.Keys(doc, "city", {"bounds", "defaults", "districts", "junctions", "roads", "places"});
    RoadGraph g;

    if (!doc.contains("bounds") || !doc["bounds"].is_array() || doc["bounds"].size() != 2)
        r.Fail("bounds", "expected [[minX, minZ], [maxX, maxZ]]");
    g.boundsMin_ = r.Point(doc["bounds"][0], "bounds[0]");
    g.boundsMax_ = r.Point(doc["bounds"][1], "bounds[1]");
    if (g.boundsMin_.x >= g.boundsMax_.x || g.boundsMin_.z >= g.boundsMax_.z)
        r.Fail("bounds", "the first corner must be below and left of the second");

    Defaults def;
    if (doc.contains("defaults")) {
        const json& d = doc["defaults"];
        r.Keys(d, "defaults", {"laneWidth", "pavement", "speedLimit", "cornerRadius", "district"});
        // These ranges equal the ones for roads below. They have to, because a road takes its
        // fallback unchecked.
        def.laneWidth = r.Number(d, "laneWidth", "defaults", def.laneWidth, 2.5f, 6);
        def.pavement = r.Number(d, "pavement", "defaults", def.pavement, 1.5f, 12);
        def.speedLimit = r.Number(d, "speedLimit", "defaults", def.speedLimit, 10, 130);
        def.cornerRadius = r.Number(d, "cornerRadius", "defaults", def.cornerRadius, 1, 40);
        def.district = r.Text(d, "district", "defaults");
    }

    // Districts: the default one first, then the rest in file order.
    if (!doc.contains("districts") || !doc["districts"].is_object() || doc["districts"].empty())
        r.Fail("districts", "expected at least one district");
    // nlohmann::json walks an object by sorted key, so without a default district the
    // alphabetically first one leads the list and serves as DistrictOf's fallback.
    for (auto it = doc["districts"].begin(); it != doc["districts"].end(); ++it) {
        std::string where = "districts." + it.key();
        const json& d = it.value();
        r.Keys(d, where, {"height", "frontage", "depth", "treeSpacing", "lampSpacing", "style"});
        RoadDistrict dist;
        dist.name = it.key();
        auto range = [&](const char* key, float& lo, float& hi, float min, float max) {
            if (!d.contains(key)) return;
            const json& v = d[key];
            if (!v.is_array() || v.size() != 2) r.Fail(where + "." + key, "expected [min, max]");
            lo = r.Number(v[0], where + "." + key + "[0]");
            hi = r.Number(v[1], where + "." + key + "[1]");
            if (lo < min || hi > max || lo > hi)
                r.Fail(where + "." + key, "expected min <= max within " + std::to_string(min) +
                                              ".." + std::to_string(max));
        };
        range("height", dist.minHeight, dist.maxHeight, 3, 200);
        range("frontage", dist.minFrontage, dist.maxFrontage, 4, 120);
        range("depth", dist.minDepth, dist.maxDepth, 4, 120);
        dist.treeSpacing = r.Number(d, "treeSpacing", where, dist.treeSpacing, 0, 500);
        dist.lampSpacing = r.Number(d, "lampSpacing", where, dist.lampSpacing, 0, 500);
        dist.style = r.Text(d, "style", where, "town");
        g.districts_.push_back(dist);
    }
    if (!def.district.empty()) {
        auto it = std::find_if(g.districts_.begin(), g.districts_.end(),
                               [&](const RoadDistrict& d) { return d.name == def.district; });
        if (it == g.districts_.end())
            r.Fail("defaults.district", "no district named '" + def.district + "'");
        // Moves the default to the front and keeps the order of the rest: A, B, C with default C
        // becomes C, A, B. DistrictOf relies on it being first.
        std::rotate(g.districts_.begin(), it, it + 1);
    }

    // Junctions: "name": [x, z] or {"at": [x, z], "roundabout": r, "island": r}.
    if (!doc.contains("junctions") || !doc["junctions"].is_object())
        r.Fail("junctions", "expected an object of named points");
    std::map<std::string, int> junctionIndex;
    for (auto it = doc["junctions"].begin(); it != doc["junctions"].end(); ++it) {
        std::string where = "junctions." + it.key();
        RoadJunction j;
        j.name = it.key();
        if (it.value().is_array()) {
            j.position = r.Point(it.value(), where);
        } else {
            r.Keys(it.value(), where, {"at", "roundabout", "island"});
            if (!it.value().contains("at")) r.Fail(where, "needs \"at\"");
            j.position = r.Point(it.value()["at"], where + ".at");
            j.roundaboutRadius = r.Number(it.value(), "roundabout", where, 0, 12, 80);
            // A roundabout of 20 gets an island of 10 by default and accepts 2 to 14. The max
            // keeps the upper limit from falling below 2 when no roundabout is given.
            j.islandRadius = r.Number(it.value(), "island", where, j.roundaboutRadius * 0.5f, 2,
                                      std::max(2.0f, j.roundaboutRadius - 6));
        }
        if (j.position.x < g.boundsMin_.x || j.position.x > g.boundsMax_.x ||
            j.position.z < g.boundsMin_.z || j.position.z > g.boundsMax_.z)
            r.Fail(where, "lies outside the city's bounds");
        junctionIndex[j.name] = static_cast<int>(g.junctions_.size());
        g.junctions_.push_back(j);
    }

    // Roads: a path of junction names with bend points [x, z] between them.
    if (!doc.contains("roads") || !doc["roads"].is_array()) r.Fail("roads", "expected a list");
    std::set<std::string> roadNames;
    for (size_t ri = 0; ri < doc["roads"].size(); ++ri) {
        const json& rj = doc["roads"][ri];
        std::string where = "roads[" + std::to_string(ri) + "]";
        if (!rj.is_object()) r.Fail(where, "expected an object");
        Road road;
        road.name = r.Name(rj, where);
        where += " (" + road.name + ")";
        r.Keys(rj, where,
               {"name", "path", "lanes", "laneWidth", "pavement", "speedLimit", "cornerRadius",
                "district", "crossings"});
        if (!roadNames.insert(road.name).second) r.Fail(where, "a second road with this name");
        if (rj.contains("lanes")) {
            const json& l = rj["lanes"];
            if (!l.is_array() || l.size() != 2 || !l[0].is_number_integer() ||
                !l[1].is_number_integer())
                r.Fail(where + ".lanes", "expected [forward, backward] lane counts");
            road.lanesForward = l[0].get<int>();
            road.lanesBackward = l[1].get<int>();
            if (road.lanesForward < 0 || road.lanesBackward < 0 || road.lanesForward > 4 ||
                road.lanesBackward > 4 || road.lanesForward + road.lanesBackward == 0)
                r.Fail(where + ".lanes", "each count 0..4, at least one lane in all");
        }
        road.laneWidth = r.Number(rj, "laneWidth", where, def.laneWidth, 2.5f, 6);
        road.pavement = r.Number(rj, "pavement", where, def.pavement, 1.5f, 12);
        road.speedLimit = r.Number(rj, "speedLimit", where, def.speedLimit, 10, 130);
        road.cornerRadius = r.Number(rj, "cornerRadius", where, def.cornerRadius, 1, 40);
        road.district = r.Text(rj, "district", where);
        // An empty district is kept as it is; DistrictOf then answers with the first one.
        if (!road.district.empty() &&
            std::none_of(g.districts_.begin(), g.districts_.end(),
                         [&](const RoadDistrict& d) { return d.name == road.district; }))
            r.Fail(where + ".district", "no district named '" + road.district + "'");

        if (!rj.contains("path") || !rj["path"].is_array())
            r.Fail(where + ".path", "expected a list of junction names and [x, z] bends");
        const json& path = rj["path"];
        // The road is appended after its path is read, so its index is the present size. Its
        // segments carry that number before the road itself is in the list.
        int roadIndex = static_cast<int>(g.roads_.size());
        int current = -1;
        std::vector<Vector3> points;
        float at = 0;
        // Walks the path and closes a segment at each junction after the first. With A at (0, 0),
        // B at (50, 30) and C at (50, 90), the path A, [50, 0], B, C gives A to B with length 80
        // starting at 0, then B to C with length 60 starting at 80; the road is 140 long.
        for (size_t pi = 0; pi < path.size(); ++pi) {
            std::string pw = where + ".path[" + std::to_string(pi) + "]";
            if (path[pi].is_string()) {
                auto found = junctionIndex.find(path[pi].get<std::string>());
                if (found == junctionIndex.end())
                    r.Fail(pw, "no junction named '" + path[pi].get<std::string>() + "'");
                int j = found->second;
                if (current < 0) {
                    current = j;
                    points = {g.junctions_[j].position};
                    continue;
                }
                // Also refuses a loop that leaves a junction and returns to it over bends alone;
                // such a loop needs another junction on the way.
                if (j == current) r.Fail(pw, "a segment must join two different junctions");
                points.push_back(g.junctions_[j].position);
                RoadSegment seg;
                seg.road = roadIndex;
                seg.from = current;
                seg.to = j;
                seg.centre = Polyline(points);
                seg.startAt = at;
                at += seg.centre.length();
                // The index is taken before the push. Both end junctions list the segment, so a
                // junction that a road passes through holds two of its segments.
                int si = static_cast<int>(g.segments_.size());
                road.segments.push_back(si);
                g.junctions_[current].segments.push_back(si);
                g.junctions_[j].segments.push_back(si);
                g.segments_.push_back(std::move(seg));
                current = j;
                points = {g.junctions_[j].position};
            } else {
                if (current < 0) r.Fail(pw, "a road must start at a junction");
                points.push_back(r.Point(path[pi], pw));
            }
        }
        // A path that ends on a bend leaves more than one point here; a lone junction leaves no
        // segment.
        if (road.segments.empty() || points.size() != 1)
            r.Fail(where + ".path", "must start and end at junctions, with at least two");
        road.length = at;
        if (rj.contains("crossings")) {
            const json& c = rj["crossings"];
            if (!c.is_array()) r.Fail(where + ".crossings", "expected a list of distances");
            for (size_t ci = 0; ci < c.size(); ++ci) {
                float d = r.Number(c[ci], where + ".crossings[" + std::to_string(ci) + "]");
                // The two ends are excluded, unlike for a place's "at".
                if (d <= 0 || d >= road.length)
                    r.Fail(where + ".crossings[" + std::to_string(ci) + "]",
                           "must lie within the road (0.." + std::to_string(road.length) + ")");
                road.crossings.push_back(d);
            }
        }
        g.roads_.push_back(std::move(road));
    }
    // Waits until the last road is read, since a later road may be the one that reaches a
    // junction.
    for (const RoadJunction& j : g.junctions_)
        if (j.segments.empty()) r.Fail("junctions." + j.name, "no road reaches this junction");

    // Places on roads.
    if (doc.contains("places")) {
        if (!doc["places"].is_array()) r.Fail("places", "expected a list");
        std::set<std::string> placeNames;
        for (size_t pi = 0; pi < doc["places"].size(); ++pi) {
            const json& pj = doc["places"][pi];
            std::string where = "places[" + std::to_string(pi) + "]";
            if (!pj.is_object()) r.Fail(where, "expected an object");
            RoadPlace p;
            p.name = r.Name(pj, where);
            where += " (" + p.name + ")";
            r.Keys(pj, where, {"name", "kind", "road", "at", "side", "count", "length", "depth"});
            if (p.name.find('/') != std::string::npos)
                r.Fail(where + ".name", "'/' separates a place from its slot; not in names");
            if (!placeNames.insert(p.name).second) r.Fail(where, "a second place with this name");
            p.kind = r.Text(pj, "kind", where);
            if (!kPlaceKinds.count(p.kind))
                r.Fail(where + ".kind", "unknown kind '" + p.kind + "'");
            std::string roadName = r.Text(pj, "road", where);
            // A missing "road" becomes an empty name, which matches no road because Name refuses
            // empty ones, so it fails in the check below.
            p.road = g.FindRoad(roadName);
            if (p.road < 0) r.Fail(where + ".road", "no road named '" + roadName + "'");
            if (!pj.contains("at")) r.Fail(where, "needs \"at\" (metres along the road)");
            p.at = r.Number(pj["at"], where + ".at");
            if (p.at < 0 || p.at > g.roads_[p.road].length)
                r.Fail(where + ".at", "must lie within the road (0.." +
                                          std::to_string(g.roads_[p.road].length) + ")");
            std::string side = r.Text(pj, "side", where, "right");
            if (side == "right") {
                p.side = RoadSide::Right;
            } else if (side == "left") {
                p.side = RoadSide::Left;
            } else {
                r.Fail(where + ".side", "expected \"right\" or \"left\"");
            }
            // With lanes [2, 0], a place on the side served by backward traffic is refused.
            if (g.roads_[p.road].Lanes(p.ServedForward()) == 0)
                r.Fail(where + ".side", "no lane of the road runs past this side");
            // An absent field and a written 0 both come out as 0 in these three.
            p.count = r.Int(pj, "count", where, 0, 0, 64);
            p.length = r.Number(pj, "length", where, 0, 0, 300);
            p.depth = r.Number(pj, "depth", where, 0, 0, 200);
            g.places_.push_back(p);
        }
    }

    // Joins a road's segments into one line, in the order of roads_, so a road index serves both
    // lists. Later segments skip their first point, the junction that ended the one before;
    // distances on the line thus agree with startAt.
    for (size_t i = 0; i < g.roads_.size(); ++i) {
        std::vector<Vector3> pts;
        for (int si : g.roads_[i].segments) {
            const auto& sp = g.segments_[si].centre.points();
            pts.insert(pts.end(), pts.empty() ? sp.begin() : sp.begin() + 1, sp.end());
        }
        g.roadLines_.emplace_back(std::move(pts));
    }
    return g;
}

int RoadGraph::FindJunction(const std::string& name) const {
    for (size_t i = 0; i < junctions_.size(); ++i)
        if (junctions_[i].name == name) return static_cast<int>(i);
    return -1;
}

int RoadGraph::FindRoad(const std::string& name) const {
    for (size_t i = 0; i < roads_.size(); ++i)
        if (roads_[i].name == name) return static_cast<int>(i);
    return -1;
}

int RoadGraph::FindPlace(const std::string& name) const {
    for (size_t i = 0; i < places_.size(); ++i)
        if (places_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The reference points into the graph, so it must not outlive it. front() is valid because Parse
// refuses a file without districts.
const RoadDistrict& RoadGraph::DistrictOf(const Road& road) const {
    for (const RoadDistrict& d : districts_)
        if (d.name == road.district) return d;
    return districts_.front();
}

// Returns a copy. at() throws std::out_of_range for a bad index, and -1 from FindRoad turns into a
// huge size_t and fails the same way.
Polyline RoadGraph::RoadLine(int road) const {
    return roadLines_.at(static_cast<size_t>(road));
}

// A distance on a junction belongs to the segment that ends there. With segments of 80 and 60, 80
// gives the first at 80, 100 gives the second at 20 and 200 the second at its end, 60; a negative
// distance gives 0 on the first.
RoadGraph::SegmentPosition RoadGraph::SegmentAt(int road, float at) const {
    const Road& r = roads_.at(static_cast<size_t>(road));
    for (int si : r.segments) {
        const RoadSegment& s = segments_[si];
        if (at <= s.startAt + s.centre.length() || si == r.segments.back())
            return {si, std::clamp(at - s.startAt, 0.0f, s.centre.length())};
    }
    return {};
}

// Positive offsets lie to the right looking forward, so a result of LaneOffset can be passed
// straight in. Distances past the ends are clamped.
Vector3 RoadGraph::PointOnRoad(int road, float at, float offset) const {
    return roadLines_.at(static_cast<size_t>(road)).OffsetPointAt(at, offset);
}

Vector3 RoadGraph::DirectionOnRoad(int road, float at) const {
    return roadLines_.at(static_cast<size_t>(road)).DirectionAt(at);
}

float RoadGraph::CornerRadius(int junction) const {
    float r = 0;
    for (int si : junctions_.at(static_cast<size_t>(junction)).segments)
        r = std::max(r, roads_[segments_[si].road].cornerRadius);
    return r;
}

float RoadGraph::JunctionClearance(int junction, int segment) const {
    const RoadJunction& j = junctions_.at(static_cast<size_t>(junction));
    const float margin = 1.5f;
    if (j.IsRoundabout()) return j.roundaboutRadius + margin;
    float widest = 0;
    bool others = false;
    for (int si : j.segments) {
        // Leaves out the segment alone, not its road: the same road going on beyond the junction
        // counts as another arm.
        if (si == segment) continue;
        others = true;
        widest = std::max(widest, roads_[segments_[si].road].width() * 0.5f);
    }
    // A dead end has no other arm to keep clear of, so the result is half its own width, without
    // corner radius or margin.
    if (!others) return roads_[segments_[segment].road].width() * 0.5f;
    // Another road 14 wide and a largest corner radius of 10 give 7 + 10 + 1.5 = 18.5.
    return widest + CornerRadius(junction) + margin;
}

}  // namespace packages
