/*
 * Produces the road paint as flat quads, and records a crossing for every zebra it paints. Each
 * road is first joined into runs between real junctions, and positions on a run are a distance
 * along it and an offset to the right of its centre line. The ends and mid-block crossings of a
 * run are painted first, because they decide where its lane lines may go. Roundabout rings, the
 * places' own markings and the yellow stop boxes follow, all into the same CityPaint.
 */
#include "packages/roads/CityMarkings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace packages {

using engine::Vector3;

namespace {

constexpr float kLine = 0.12f;     // centre and lane lines
constexpr float kStopLine = 0.4f;  // along the road
constexpr float kDash = 3.0f, kGap = 6.0f;
constexpr float kStripe = 0.5f;  // zebra stripes and the gaps between them

using Quad = std::array<Vector3, 4>;

// A stretch of one road between two real junctions: the road's segments
// joined through junctions where it only bends.
struct Run {
    int road = -1;
    std::vector<int> segments;
    // Parallel to `segments`, filled when the run is closed; it turns a place on a segment into a
    // place on the run.
    std::vector<float> segmentStart;  // distance along the run where each segment starts
    Polyline line;
    int startJunction = -1, endJunction = -1;
};

// True where exactly two segments of one road meet without a roundabout. Such a junction gets no
// stop line or zebra, and lane lines carry on through it.
bool Bends(const RoadGraph& g, int junction) {
    const RoadJunction& j = g.junctions()[junction];
    return !j.IsRoundabout() && j.segments.size() == 2 &&
           g.segments()[j.segments[0]].road == g.segments()[j.segments[1]].road;
}

// Cuts each road at the junctions that are not mere bends. A road must have at least one segment,
// as its first and last are read straight away.
std::vector<Run> Runs(const RoadGraph& g) {
    std::vector<Run> out;
    for (size_t ri = 0; ri < g.roads().size(); ++ri) {
        std::vector<int> segs = g.roads()[ri].segments;
        const bool loop = g.segments()[segs.front()].from == g.segments()[segs.back()].to;
        if (loop) {
            // A loop may be stored starting at a bend, which would split one stretch over the
            // list's two ends. Turning the list fixes that: with segments 0, 1, 2 and a real
            // junction only at the start of 2, the order becomes 2, 0, 1. If no real junction is
            // found, the whole loop is one run.
            auto first = std::find_if(segs.begin(), segs.end(),
                                      [&](int s) { return !Bends(g, g.segments()[s].from); });
            if (first != segs.end()) std::rotate(segs.begin(), first, segs.end());
        }
        Run run;
        auto close = [&] {
            if (run.segments.empty()) return;
            std::vector<Vector3> pts;
            for (int s : run.segments) {
                const auto& sp = g.segments()[s].centre.points();
                // Measured before this segment's points are added, so segments of 40 m and 60 m
                // start at 0 and 40. The next line drops the first point of later segments, since
                // it repeats the previous one's last.
                run.segmentStart.push_back(pts.empty() ? 0.0f : Polyline(pts).length());
                pts.insert(pts.end(), pts.empty() ? sp.begin() : sp.begin() + 1, sp.end());
            }
            run.line = Polyline(pts);
            run.road = static_cast<int>(ri);
            run.startJunction = g.segments()[run.segments.front()].from;
            run.endJunction = g.segments()[run.segments.back()].to;
            out.push_back(std::move(run));
            // The run was moved from, so it must be made anew before the next segments go in.
            run = Run{};
        };
        for (int s : segs) {
            // Tested before the segment is added: a real junction at its start ends the run before
            // it.
            if (!run.segments.empty() && !Bends(g, g.segments()[s].from)) close();
            run.segments.push_back(s);
        }
        // No later segment closes the last run, so it is closed here.
        close();
    }
    return out;
}

// Turns run coordinates into quads in `out`. It holds only references, so the run, road and paint
// must outlive it.
class Painter {
public:
    Painter(const Run& run, const Road& road, CityPaint& out) : run_(run), road_(road), out_(out) {}

    Vector3 At(float along, float offset) const {
        Vector3 p = run_.line.OffsetPointAt(along, offset);
        p.y = CityMarkings::kHeight;
        return p;
    }
    // A line along the run from `a` to `b`, centred `offset` right of the centre.
    void Along(float a, float b, float offset, float width, bool yellow = false) {
        // Also drops reversed intervals, which arise when b lies before a.
        if (b - a < 0.05f) return;
        Polyline piece = run_.line.Slice(a, b).Offset(offset);
        Polyline l = piece.Offset(-width * 0.5f), r = piece.Offset(width * 0.5f);
        const auto& lp = l.points();
        const auto& rp = r.points();
        // The two edges are offset separately and may differ in point count, so the shorter one
        // sets the limit. Each pair of neighbouring points gives one quad, which lets the line
        // follow curves.
        for (size_t i = 1; i < lp.size() && i < rp.size(); ++i) {
            Quad q = {lp[i - 1], rp[i - 1], rp[i], lp[i]};
            for (Vector3& v : q) v.y = CityMarkings::kHeight;
            (yellow ? out_.yellow : out_.white).push_back(q);
        }
    }
    // A line across the run at `a` (thickness `t` along it) from offset o1 to o2.
    void Across(float a, float t, float o1, float o2) {
        out_.white.push_back({At(a, o1), At(a, o2), At(a + t, o2), At(a + t, o1)});
    }
    void DashedAcross(float a, float t, float o1, float o2, float dash, float gap) {
        float lo = std::min(o1, o2), hi = std::max(o1, o2);
        // The last dash is cut at the far side: over 2.3 m with 0.6 m dashes and 0.4 m gaps, the
        // third starts at 2.0 and is 0.3 m long.
        for (float o = lo; o < hi; o += dash + gap) Across(a, t, o, std::min(hi, o + dash));
    }
    // Stripes over the whole width from `a` to `a + along`, and the crossing for people.
    void Zebra(float a, float along, int junction) {
        float w = road_.width();
        int n = std::max(1, static_cast<int>((w - 0.3f) / (2 * kStripe)));
        // Centres the stripes. A 7 m road takes six, from -2.75 to 2.75, leaving 0.75 m bare at
        // each kerb.
        float first = -(static_cast<float>(n) * 2 * kStripe - kStripe) * 0.5f;
        for (int k = 0; k < n; ++k) {
            float o = first + static_cast<float>(k) * 2 * kStripe;
            out_.white.push_back(
                {At(a, o), At(a, o + kStripe), At(a + along, o + kStripe), At(a + along, o)});
        }
        CityCrossing c;
        c.center = run_.line.PointAt(a + along * 0.5f);
        c.center.y = 0;
        c.yaw = Polyline::YawOf(run_.line.DirectionAt(a + along * 0.5f));
        // People may cross the full width between the kerbs, not just the striped part.
        c.across = w;
        c.along = along;
        c.road = run_.road;
        c.junction = junction;
        out_.crossings.push_back(c);
    }

private:
    const Run& run_;
    const Road& road_;
    CityPaint& out_;
};

// Intervals [a, b] along a run kept free of lane lines.
using Gaps = std::vector<std::pair<float, float>>;

// Dashed or solid along [a, b] skipping the gaps.
void LineWithGaps(Painter& p, float a, float b, const Gaps& gaps, float offset, float width,
                  bool dashed) {
    // Takes the gaps out one at a time, each from what the earlier ones left, so they may overlap
    // or come in any order. From [0, 100], a gap of [40, 50] leaves [0, 40] and [50, 100].
    std::vector<std::pair<float, float>> pieces = {{a, b}};
    for (const auto& [ga, gb] : gaps) {
        std::vector<std::pair<float, float>> next;
        for (const auto& [pa, pb] : pieces) {
            if (gb <= pa || ga >= pb) {
                next.push_back({pa, pb});
                continue;
            }
            if (ga > pa) next.push_back({pa, ga});
            if (gb < pb) next.push_back({gb, pb});
        }
        pieces = std::move(next);
    }
    for (const auto& [pa, pb] : pieces) {
        if (!dashed) {
            p.Along(pa, pb, offset, width);
            continue;
        }
        // Dashes start afresh at each piece, and the last one stops at the piece's end.
        for (float d = pa; d < pb; d += kDash + kGap)
            p.Along(d, std::min(pb, d + kDash), offset, width);
    }
}

// Paints one run from its ends inwards. The order matters: the end crossings shorten the stretch
// for lane lines and the mid-block ones add gaps, so lane lines come last.
void PaintRun(const RoadGraph& g, const Run& run,
              const std::function<bool(const Vector3&)>& onCarriageway, CityPaint& out) {
    const Road& road = g.roads()[run.road];
    Painter paint(run, road, out);
    const float len = run.line.length();
    const float half = road.width() * 0.5f;
    // Offset of the line between the two directions, with backward lanes on the left and forward
    // on the right. On a road 10.5 m wide with one backward lane of 3.5 m it is -1.75.
    const float divider = -half + static_cast<float>(road.lanesBackward) * road.laneWidth;
    Gaps gaps;
    // The stretch open to lane lines; each end with a junction pulls its side in.
    float from = 0, to = len;

    // Each end of the run at a junction: the stop (or give-way) line across
    // the lanes coming in, then the zebra where the kerbs are straight again.
    for (bool atEnd : {false, true}) {
        int j = atEnd ? run.endJunction : run.startJunction;
        int seg = atEnd ? run.segments.back() : run.segments.front();
        const RoadJunction& junction = g.junctions()[j];
        // Distances are counted away from the junction, so both ends share the same arithmetic;
        // this converts them to distances along the run.
        auto along = [&](float fromJunction) { return atEnd ? len - fromJunction : fromJunction; };
        if (Bends(g, j)) continue;  // a loop with no junction on it
        float clear = g.JunctionClearance(j, seg);
        // Nothing crosses a dead end, so it gets no stop line or zebra, and lane lines begin 1 m
        // past its clearance.
        if (junction.segments.size() < 2) {  // a dead end
            (atEnd ? to : from) = along(clear + 1);
            continue;
        }
        // Lanes coming in: forward ones at the end of the run, backward at its start.
        bool incoming = atEnd ? road.lanesForward > 0 : road.lanesBackward > 0;
        float o1 = atEnd ? divider + 0.1f : -half + 0.2f;
        float o2 = atEnd ? half - 0.2f : divider - 0.1f;
        // Quads extend forward along the run, so at its end the line's thickness is taken off.
        // With a 100 m run and a clearance of 8, the stop line covers 91.6 to 92 there and 8 to
        // 8.4 at the start.
        float a = atEnd ? along(clear) - kStopLine : along(clear);
        if (incoming) {
            if (junction.IsRoundabout()) {
                // Two dashed rows mark giving way, the second half a metre further from the
                // roundabout.
                paint.DashedAcross(a, 0.25f, o1, o2, 0.6f, 0.4f);
                paint.DashedAcross(atEnd ? a - 0.5f : a + 0.5f, 0.25f, o1, o2, 0.6f, 0.4f);
            } else {
                paint.Across(a, kStopLine, o1, o2);
            }
        }
        // Starts half a metre behind the 0.4 m stop line, then moves away in half-metre steps
        // until the kerbs are straight. The search ends 40 m past the clearance or near the middle
        // of the run, and the zebra is painted where it stopped.
        float zebra = clear + 0.9f;
        // Probes 0.4 m outside both kerbs along the crossing's depth. A probe that lands on
        // carriageway means the kerb is still curving or open there, so people would have no
        // pavement to step onto.
        auto straight = [&](float d) {
            for (float k = 0; k <= CityMarkings::kCrossingWidth; k += 0.5f)
                for (float side : {-1.0f, 1.0f}) {
                    Vector3 p = run.line.OffsetPointAt(along(d + k), side * (half + 0.4f));
                    if (onCarriageway(p)) return false;
                }
            return true;
        };
        while (zebra < clear + 40 && zebra + 8 < len * 0.5f && !straight(zebra)) zebra += 0.5f;
        // Zebra() wants the edge with the smaller distance, which at the run's end is the one
        // further from the junction.
        float za = atEnd ? along(zebra) - CityMarkings::kCrossingWidth : along(zebra);
        paint.Zebra(za, CityMarkings::kCrossingWidth, j);
        (atEnd ? to : from) = along(zebra + CityMarkings::kCrossingWidth + 1.0f);
    }

    // Mid-block crossings, given as distances along the whole road.
    for (float c : road.crossings) {
        for (size_t k = 0; k < run.segments.size(); ++k) {
            const RoadSegment& s = g.segments()[run.segments[k]];
            // Finds the segment that holds this road distance; others belong to another segment or
            // run. For c = 130 on a segment starting at 100 that opens the run, d is 30. The break
            // below keeps a crossing on the joint of two segments from being painted twice in the
            // run.
            if (c < s.startAt || c > s.startAt + s.centre.length()) continue;
            float d = run.segmentStart[k] + (c - s.startAt);
            float h = CityMarkings::kCrossingWidth * 0.5f;
            paint.Zebra(d - h, CityMarkings::kCrossingWidth, -1);
            // Each direction stops 2 m short of the zebra: forward traffic before it, backward
            // traffic beyond it.
            if (road.lanesForward > 0)
                paint.Across(d - h - 2.0f - kStopLine, kStopLine, divider + 0.1f, half - 0.2f);
            if (road.lanesBackward > 0)
                paint.Across(d + h + 2.0f, kStopLine, -half + 0.2f, divider - 0.1f);
            // Three metres on each side clear the stop line, which ends 2.4 m out, with 0.6 m to
            // spare.
            gaps.push_back({d - h - 3.0f, d + h + 3.0f});
            break;
        }
    }
    // On a short run the end crossings can leave no room between them; the zebras stay and the
    // lane lines are dropped.
    if (to - from < 1) return;

    if (road.lanesForward > 0 && road.lanesBackward > 0) {
        if (road.lanesForward + road.lanesBackward >= 4) {
            // Two 0.12 m lines, 0.36 m apart at their centres, leave 0.24 m between them.
            LineWithGaps(paint, from, to, gaps, divider - 0.18f, kLine, false);
            LineWithGaps(paint, from, to, gaps, divider + 0.18f, kLine, false);
        } else {
            LineWithGaps(paint, from, to, gaps, divider, kLine, false);
        }
    }
    // Starts at 1 because the divider already bounds the first lane, so three lanes get two lines.
    for (int k = 1; k < road.lanesForward; ++k)
        LineWithGaps(paint, from, to, gaps, divider + static_cast<float>(k) * road.laneWidth, kLine,
                     true);
    for (int k = 1; k < road.lanesBackward; ++k)
        LineWithGaps(paint, from, to, gaps, divider - static_cast<float>(k) * road.laneWidth, kLine,
                     true);
}

// A thin outline round a rectangle (bus stop boxes).
void Box(std::vector<Quad>& out, const RoadPose& pose, float length, float width, float line) {
    // `u` runs along the pose's heading and `v` to its right. The four strips lie inside the given
    // length and width.
    Vector3 f = Polyline::DirectionOfYaw(pose.yaw), r = Polyline::RightOf(f);
    Vector3 c = pose.position;
    c.y = CityMarkings::kHeight;
    auto P = [&](float u, float v) { return c + f * u + r * v; };
    float hl = length * 0.5f, hw = width * 0.5f;
    out.push_back({P(-hl, -hw), P(hl, -hw), P(hl, -hw + line), P(-hl, -hw + line)});
    out.push_back({P(-hl, hw - line), P(hl, hw - line), P(hl, hw), P(-hl, hw)});
    out.push_back({P(-hl, -hw), P(-hl + line, -hw), P(-hl + line, hw), P(-hl, hw)});
    out.push_back({P(hl - line, -hw), P(hl, -hw), P(hl, hw), P(hl - line, hw)});
}

}  // namespace

CityPaint CityMarkings::Build(const RoadGraph& g, const std::vector<PlaceLayout>& places,
                              const std::function<bool(const Vector3&)>& onCarriageway) {
    CityPaint out;
    for (const Run& run : Runs(g)) PaintRun(g, run, onCarriageway, out);

    // A dashed circle between the two lanes of each roundabout ring.
    for (const RoadJunction& j : g.junctions()) {
        // Rings under 7 m wide count as one lane and get no circle.
        if (!j.IsRoundabout() || j.roundaboutRadius - j.islandRadius < 7) continue;
        float r = (j.roundaboutRadius + j.islandRadius) * 0.5f;
        // About one dash every 7 m, and at least eight. Rounding down and then sharing the circle
        // evenly avoids a cut dash at the join: r = 14 gives 12 dashes.
        int dashes = std::max(8, static_cast<int>(2 * std::numbers::pi_v<float> * r / 7.0f));
        for (int k = 0; k < dashes; ++k) {
            float a0 =
                2 * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(dashes);
            // An angle of 3 / r is 3 m of arc at any radius.
            float a1 = a0 + 3.0f / r;
            auto P = [&](float a, float rr) {
                return Vector3{j.position.x + rr * std::cos(a), kHeight,
                               j.position.z + rr * std::sin(a)};
            };
            out.white.push_back({P(a0, r - kLine * 0.5f), P(a1, r - kLine * 0.5f),
                                 P(a1, r + kLine * 0.5f), P(a0, r + kLine * 0.5f)});
        }
    }

    for (size_t i = 0; i < places.size(); ++i) {
        const PlaceLayout& p = places[i];
        // A quad needs four corners, so markings with another count are passed over. Their heights
        // are replaced to match the other paint.
        for (const auto& m : p.markings) {
            if (m.size() != 4) continue;
            Quad q = {m[0], m[1], m[2], m[3]};
            for (Vector3& v : q) v.y = kHeight;
            out.white.push_back(q);
        }
        if (p.kind != "stop" && p.kind != "terminal") continue;
        // `places` must be in the same order as the graph's own places, as one index serves both.
        const Road& road = g.roads()[g.places()[i].road];
        for (const PlaceSlot& s : p.slots)
            if (s.name == "park" || (p.kind == "terminal" && s.name.rfind("bay", 0) == 0)) {
                RoadPose box = s.pose;
                // At a terminal only the bays get a box; at a stop it is the slot named "park".
                if (s.name == "park" && p.kind == "terminal") continue;
                // The box is 0.4 m narrower than the lane, so a 3.5 m lane gets one 3.1 m wide.
                Box(out.yellow, box, 15.0f, road.laneWidth - 0.4f, 0.15f);
            }
    }
    return out;
}

}  // namespace packages
