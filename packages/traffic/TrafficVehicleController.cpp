#include "packages/traffic/TrafficVehicleController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/traffic/PathNode.h"
#include "packages/traffic/TrafficCity.h"
#include "packages/traffic/TrafficSystem.h"

namespace packages {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
// Lanes are kept this far behind the centre, so that a car's body (and the
// conflict zones, which run half a box past a connector's end) still counts
// as on them.
constexpr float kKeepBehind = 8.0f;
// How far ahead the way is planned at least.
constexpr float kLookAhead = 60.0f;
// Harder than planned braking, for what turns up suddenly (a car pulling
// out, the player's bus); beyond that the car simply stops short.
constexpr float kHardBraking = 8.0f;
// Gaps that are never closed, whatever the speed.
constexpr float kHardGapCar = 1.0f;
constexpr float kHardGapObstacle = 0.5f;
// Stop lines: the bumper stands this far short of the line.
constexpr float kLineGap = 0.3f;
// The heading is the chord across this much of the lane either side.
constexpr float kChord = 1.2f;
// Sensors and crossings are looked at every this many steps, each car on
// its own step of the cycle.
constexpr int kSensorEvery = 5;
// Nodes passed are looked up about twice a second.
constexpr int kNodesEvery = 25;
constexpr float kHomingTurnRate = 90.0f;  // degrees per second
constexpr float kDistanceRefresh = 2.0f;  // s between route distance updates
// How near a chasing car comes at full speed before it slows to ram (m).
constexpr float kRamDistance = 12.0f;

Vector3 Flat(const Vector3& v) {
    return Vector3{v.x, 0, v.z};
}

int g_nextSerial = 0;

}  // namespace

const char* TrafficVehicleController::StateName(State s) {
    switch (s) {
        case State::Idle:
            return "Idle";
        case State::NoLane:
            return "NoLane";
        case State::Driving:
            return "Driving";
        case State::Waiting:
            return "Waiting";
        case State::Homing:
            return "Homing";
    }
    return "?";
}

// ---- set-up ----------------------------------------------------------------

void TrafficVehicleController::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    serial_ = g_nextSerial++;
    phase_ = serial_ % kSensorEvery;
    // The car's size from its solid boxes, in its own frame.
    engine::GameObject* self = gameObject();
    Vector3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (engine::BoxCollider* box : self->GetComponentsInChildren<engine::BoxCollider>(true)) {
        if (box->isTrigger() || !box->enabled()) continue;
        const engine::Transform& t = box->gameObject()->transform();
        Vector3 h = box->size() * 0.5f;
        for (int k = 0; k < 8; ++k) {
            Vector3 corner =
                box->center() + Vector3{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
            Vector3 local = self->transform().InverseTransformPoint(t.TransformPoint(corner));
            lo = {std::min(lo.x, local.x), std::min(lo.y, local.y), std::min(lo.z, local.z)};
            hi = {std::max(hi.x, local.x), std::max(hi.y, local.y), std::max(hi.z, local.z)};
        }
    }
    if (lo.x <= hi.x) {
        halfLength_ = std::max(std::fabs(lo.z), std::fabs(hi.z));
        halfWidth_ = std::max(std::fabs(lo.x), std::fabs(hi.x));
    }
    if (2 * halfLength_ > TrafficLanes::kBoxLength || 2 * halfWidth_ > TrafficLanes::kBoxWidth)
        engine::Log::Warning("traffic car '" + self->Path() + "' (" +
                             std::to_string(2 * halfLength_) + " x " +
                             std::to_string(2 * halfWidth_) +
                             " m) is larger than the box junction conflicts are worked out with");
    wheelRest_.clear();
    for (const auto& w : wheels)
        wheelRest_.push_back(w ? w->transform().localRotation() : Quaternion::Identity());
}

void TrafficVehicleController::OnEnable() {
    started_ = false;
    v_ = 0;
    grounded_ = false;
    state_ = State::Idle;
    // Placed by hand (in scene data, say): it joins the lane it stands by.
    if (startEdge_ < 0 && status != kChasing) PlaceOnLane();
}

void TrafficVehicleController::OnDisable() {
    LeaveLanes();
    startEdge_ = -1;
    started_ = false;
    v_ = 0;
    state_ = State::Idle;
}

TrafficCity* TrafficVehicleController::Traffic() {
    if (!traffic_ || trafficName_ != city) {
        LeaveLanes();
        traffic_ = TrafficSystem::Current().City(city);
        trafficName_ = city;
    }
    return traffic_;
}

bool TrafficVehicleController::PlaceOnLane() {
    startEdge_ = -1;
    TrafficCity* traffic = Traffic();
    if (!traffic) return false;
    const TrafficLanes& lanes = traffic->lanes();
    const engine::Transform& t = gameObject()->transform();
    Vector3 at = t.position();
    Vector3 facing = Flat(t.forward()).Normalized();
    const PathNode* node = currentNode ? currentNode->GetComponent<PathNode>() : nullptr;
    std::vector<int> candidates;
    float reach = 6.0f;
    if (node && node->road >= 0) {
        const RoadGraph& roads = lanes.graph().roads();
        bool forward = Vector3::Dot(facing, roads.DirectionOnRoad(node->road, node->along)) >= 0;
        candidates = lanes.RoadLanes(node->road, forward);
        reach = roads.roads()[static_cast<size_t>(node->road)].width();
    } else {
        // Without a node: the lanes of the road it stands on, running its way.
        RoadPose pose{at, Polyline::YawOf(facing)};
        LaneGraph::Position p = lanes.graph().Locate(pose);
        if (p.edge >= 0 && lanes.edge(p.edge).road >= 0) {
            const LaneEdge& near = lanes.edge(p.edge);
            candidates = lanes.RoadLanes(near.road, near.forward);
            reach = lanes.graph().roads().roads()[static_cast<size_t>(near.road)].width();
        }
    }
    // The nearest lane; where two are as near, one of them at random.
    float best = kInf;
    std::vector<std::pair<int, float>> nearest;
    for (int e : candidates) {
        Polyline::Projection pr = lanes.edge(e).line.Project(at);
        if (pr.distance > reach) continue;
        if (pr.distance < best - 0.05f) {
            best = pr.distance;
            nearest.clear();
        }
        if (pr.distance <= best + 0.05f) nearest.push_back({e, pr.along});
    }
    if (nearest.empty()) return false;
    int pick = nearest.size() == 1
                   ? 0
                   : engine::Engine::Current().random().Range(0, static_cast<int>(nearest.size()));
    startEdge_ = nearest[static_cast<size_t>(pick)].first;
    startAlong_ = nearest[static_cast<size_t>(pick)].second;
    // Never on a stop line: its front would stick out into the junction.
    if (!lanes.Transits(startEdge_).empty())
        startAlong_ =
            std::min(startAlong_, std::max(0.0f, lanes.Length(startEdge_) - halfLength_ - 1.0f));
    return true;
}

Vector3 TrafficVehicleController::laneStartPosition() const {
    if (startEdge_ < 0 || !traffic_) return gameObject()->transform().position();
    Vector3 p = traffic_->lanes().PointOn(startEdge_, startAlong_);
    return {p.x, gameObject()->transform().position().y, p.z};
}

Quaternion TrafficVehicleController::laneStartRotation() const {
    if (startEdge_ < 0 || !traffic_) return gameObject()->transform().rotation();
    const TrafficLanes& lanes = traffic_->lanes();
    Vector3 d = Flat(lanes.PointOn(startEdge_, startAlong_ + kChord) -
                     lanes.PointOn(startEdge_, startAlong_ - kChord));
    return Quaternion::LookRotation(d.Normalized());
}

void TrafficVehicleController::SetDestination(const Vector3& target) {
    hasDestination_ = true;
    destination_ = target;
}

// ---- where it is -------------------------------------------------------------

float TrafficVehicleController::End() const {
    if (path_.empty()) return 0;
    return path_.back().start + traffic_->lanes().Length(path_.back().edge);
}

bool TrafficVehicleController::Locate(float s, int* edge, float* along) const {
    if (path_.empty()) return false;
    const TrafficLanes& lanes = traffic_->lanes();
    for (const Leg& leg : path_) {
        float len = lanes.Length(leg.edge);
        if (s <= leg.start + len) {
            *edge = leg.edge;
            *along = s - leg.start;
            return true;
        }
    }
    float at = End();
    for (int e : planned_) {
        float len = lanes.Length(e);
        if (s <= at + len) {
            *edge = e;
            *along = s - at;
            return true;
        }
        at += len;
    }
    // Straight on past the last lane.
    if (!planned_.empty()) {
        *edge = planned_.back();
        *along = s - (at - lanes.Length(planned_.back()));
    } else {
        *edge = path_.back().edge;
        *along = s - path_.back().start;
    }
    return false;
}

Vector3 TrafficVehicleController::PointAt(float s) const {
    int e = -1;
    float a = 0;
    Locate(s, &e, &a);
    return traffic_->lanes().PointOn(e, a);
}

int TrafficVehicleController::edge() const {
    int e = -1;
    float a = 0;
    if (!started_ || state_ == State::Homing || !Locate(s_, &e, &a)) return -1;
    return e;
}

float TrafficVehicleController::along() const {
    int e = -1;
    float a = 0;
    if (!started_ || !Locate(s_, &e, &a)) return 0;
    return a;
}

bool TrafficVehicleController::CentreAlong(int e, float* along) const {
    for (const Leg& leg : path_)
        if (leg.edge == e) {
            *along = s_ - leg.start;
            return true;
        }
    return false;
}

float TrafficVehicleController::curvature() const {
    if (!started_ || path_.empty()) return 0;
    Vector3 a = Flat(PointAt(s_) - PointAt(s_ - 2 * kChord));
    Vector3 b = Flat(PointAt(s_ + 2 * kChord) - PointAt(s_));
    if (a.Magnitude() < 1e-3f || b.Magnitude() < 1e-3f) return 0;
    return Polyline::TurnBetween(a, b) / kDeg / (2 * kChord);
}

// ---- the way ahead -----------------------------------------------------------

void TrafficVehicleController::Begin(int e, float along) {
    LeaveLanes();
    path_.push_back({e, 0});
    traffic_->Occupy(e, this);
    s_ = along;
    started_ = true;
    state_ = State::Driving;
    obstacleAt_ = kInf;
    blockedCrossings_.clear();
    Extend();
}

void TrafficVehicleController::LeaveLanes() {
    if (traffic_) traffic_->Forget(this);
    path_.clear();
    planned_.clear();
}

void TrafficVehicleController::Append(int e) {
    path_.push_back({e, End()});
    traffic_->Occupy(e, this);
}

int TrafficVehicleController::ExitOf(const std::vector<int>& transit) const {
    const TrafficLanes& lanes = traffic_->lanes();
    for (int e : lanes.Next(transit.back()))
        if (lanes.edge(e).kind == LaneKind::Road) return e;
    return -1;
}

int TrafficVehicleController::Choose(const std::vector<std::vector<int>>& ways) {
    if (ways.size() == 1) return 0;
    if (status == kChasing && !distances_.empty()) {
        // The way whose end is nearest the destination along the lanes.
        const TrafficLanes& lanes = traffic_->lanes();
        int best = -1;
        float bestCost = kInf;
        for (size_t i = 0; i < ways.size(); ++i) {
            float cost = 0;
            for (int e : ways[i]) cost += lanes.Length(e);
            cost += distances_[static_cast<size_t>(lanes.edge(ways[i].back()).to)];
            if (cost < bestCost) {
                bestCost = cost;
                best = static_cast<int>(i);
            }
        }
        if (best >= 0) return best;
    }
    return engine::Engine::Current().random().Range(0, static_cast<int>(ways.size()));
}

void TrafficVehicleController::Extend() {
    const TrafficLanes& lanes = traffic_->lanes();
    float ahead = std::max(kLookAhead, v_ * v_ / (2 * braking) + 30.0f);
    while (planned_.empty() && End() - s_ < ahead) {
        int last = path_.back().edge;
        const auto& transits = lanes.Transits(last);
        if (!transits.empty()) {
            planned_ = transits[static_cast<size_t>(Choose(transits))];
            return;
        }
        std::vector<std::vector<int>> roads;
        for (int e : lanes.Next(last))
            if (lanes.edge(e).kind == LaneKind::Road) roads.push_back({e});
        if (roads.empty()) return;  // the end of the road
        Append(roads[static_cast<size_t>(Choose(roads))].front());
    }
}

void TrafficVehicleController::Drop() {
    const TrafficLanes& lanes = traffic_->lanes();
    while (path_.size() > 1) {
        const Leg first = path_.front();
        if (s_ - (first.start + lanes.Length(first.edge)) < kKeepBehind) break;
        traffic_->Vacate(first.edge, this);
        path_.erase(path_.begin());
        if (lanes.IsConnector(first.edge)) {
            int j = lanes.edge(first.edge).junction;
            bool still = std::any_of(path_.begin(), path_.end(), [&](const Leg& l) {
                return lanes.IsConnector(l.edge) && lanes.edge(l.edge).junction == j;
            });
            if (!still) traffic_->LeftJunction(this, j);
        }
        // Positions along the way start again from the first lane held.
        float shift = path_.front().start;
        for (Leg& l : path_) l.start -= shift;
        s_ -= shift;
        obstacleAt_ -= shift;
    }
}

float TrafficVehicleController::Envelope(float cap) const {
    const TrafficLanes& lanes = traffic_->lanes();
    float horizon = cap * cap / (2 * braking) + 5.0f;
    bool chasing = status == kChasing;
    float v = kInf;
    for (float k = 0; k <= horizon; k += 1.0f) {
        int e = -1;
        float a = 0;
        if (!Locate(s_ + k, &e, &a) && k > 0) break;
        float here = lanes.AdvisedSpeed(e, a);
        // A chase keeps to its curves, not to the limits.
        if (chasing)
            here = std::max(here, std::min(cap, lanes.CurveSpeed(e, a)));
        else
            here *= speedFactor;
        v = std::min(v, std::sqrt(here * here + 2 * braking * k));
    }
    return v;
}

void TrafficVehicleController::StopAt(Limit& limit, float at, float gap, float hardGap,
                                      const char* why) const {
    float front = s_ + halfLength_;
    float d = at - gap - front;
    float v = std::sqrt(2 * braking * std::max(0.0f, d));
    if (v < limit.speed) {
        limit.speed = v;
        limit.why = why;
    }
    limit.room = std::min(limit.room, at - hardGap - front);
}

// The rear of the nearest car ahead on the lanes it holds, as a position
// along its way (infinity when there is none within `range` of its front).
float TrafficVehicleController::Leader(float front, float range, float* leaderSpeed) const {
    const TrafficLanes& lanes = traffic_->lanes();
    const auto& nodes = lanes.graph().nodes();
    float best = kInf;
    *leaderSpeed = 0;
    for (size_t i = 0; i < path_.size(); ++i) {
        const Leg& leg = path_[i];
        float len = lanes.Length(leg.edge);
        if (leg.start > front + range) break;
        for (TrafficVehicleController* other : traffic_->On(leg.edge)) {
            if (other == this) continue;
            float a = 0;
            if (!other->CentreAlong(leg.edge, &a)) continue;
            float hl = other->halfLength_;
            if (a < -hl - 1 || a > len + hl + 1) continue;  // its body is not on this lane
            float centre = leg.start + a;
            if (centre <= s_) continue;  // beside or behind
            if (centre - hl < best) {
                best = centre - hl;
                *leaderSpeed = other->v_;
            }
        }
        // A car that has just turned off where this one goes on still
        // sticks out over the end of the lane.
        int node = lanes.edge(leg.edge).to;
        int onward =
            i + 1 < path_.size() ? path_[i + 1].edge : (planned_.empty() ? -1 : planned_.front());
        for (int out : nodes[static_cast<size_t>(node)].out) {
            if (out == onward || !lanes.IsTraffic(out)) continue;
            for (TrafficVehicleController* other : traffic_->On(out)) {
                if (other == this) continue;
                float a = 0;
                if (!other->CentreAlong(out, &a)) continue;
                float rear = a - other->halfLength_;
                if (rear > 0.5f || a < -other->halfLength_) continue;
                float at = leg.start + len + std::min(0.0f, rear);
                if (at < best) {
                    best = at;
                    *leaderSpeed = 0;
                }
            }
        }
    }
    return best;
}

// Inside a junction: before each zone ahead where its way meets another
// car's, the car that is in its zone, or nearer to it, goes first (the
// older car on a tie). Cars still waiting at a line hold no connector and
// are not looked at.
void TrafficVehicleController::YieldInside(Limit& limit, float horizon) const {
    const TrafficLanes& lanes = traffic_->lanes();
    for (const Leg& leg : path_) {
        if (leg.start > horizon) break;
        if (!lanes.IsConnector(leg.edge)) continue;
        float mine = s_ - leg.start;
        for (const TrafficLanes::Conflict& c : lanes.Conflicts(leg.edge)) {
            float toMine = c.mine.from - mine;
            if (toMine <= 0 || leg.start + c.mine.from > horizon) continue;
            for (TrafficVehicleController* other : traffic_->On(c.other)) {
                if (other == this) continue;
                float theirs = 0;
                if (!other->CentreAlong(c.other, &theirs) || theirs > c.theirs.to) continue;
                float toTheirs = c.theirs.from - theirs;
                bool first = toTheirs < toMine || (toTheirs == toMine && other->serial_ < serial_);
                if (first)
                    StopAt(limit, leg.start + c.mine.from + halfLength_, kLineGap, 0.05f,
                           "junction");
            }
        }
    }
}

// Sweeps a ball along the way ahead of the bumper and returns how far ahead
// the first solid thing is that is neither traffic nor road.
float TrafficVehicleController::Sense(float front, float range) const {
    float radius = halfWidth_ + 0.1f;
    float height = radius + 0.3f;
    engine::GameObject* self = gameObject();
    engine::Rigidbody* own = body_.Get();
    float a = front, last = front + range;
    float nearest = kInf;
    while (a < last && nearest == kInf) {
        Vector3 dirA = Flat(PointAt(a + 0.5f) - PointAt(a)).Normalized();
        float b = std::min(last, a + 3.0f);
        while (b < last && b - a < 20.0f) {
            float next = std::min(last, b + 3.0f);
            Vector3 dirB = Flat(PointAt(next) - PointAt(b)).Normalized();
            if (std::fabs(Polyline::TurnBetween(dirA, dirB)) > 4.0f) break;
            b = next;
        }
        Vector3 from = PointAt(a) + Vector3{0, groundY_ + height, 0};
        Vector3 to = PointAt(b) + Vector3{0, groundY_ + height, 0};
        Vector3 dir = to - from;
        float len = dir.Magnitude();
        if (len < 1e-3f) break;
        for (const engine::RaycastHit& h : engine::Physics::SphereCastAll(
                 from, radius, dir, len, sensorLayers, engine::QueryTriggerInteraction::Ignore)) {
            if (!h.collider) continue;
            engine::GameObject* other = h.collider->gameObject();
            if (!other || other->CompareTag("Road")) continue;
            if (own && h.collider->attachedRigidbody() == own) continue;
            if (other->transform().IsChildOf(*self)) continue;
            float d = h.distance > 0 ? a + radius + h.distance - front : a - radius - front;
            nearest = std::min(nearest, std::max(0.0f, d));
        }
        a = b;
    }
    return nearest;
}

void TrafficVehicleController::CheckCrossings(float front, float range) {
    blockedCrossings_.clear();
    const TrafficLanes& lanes = traffic_->lanes();
    for (const Leg& leg : path_) {
        if (leg.start > front + range) break;
        for (const TrafficLanes::Crossing& c : lanes.Crossings(leg.edge)) {
            float at = leg.start + c.from;
            // Already on it (or too close to stop): it drives over.
            if (at - kLineGap - front < 0 || at - front > range) continue;
            float reach = std::sqrt(c.halfLength * c.halfLength + c.halfWidth * c.halfWidth) + 1;
            bool walker = false;
            for (engine::Collider* col :
                 engine::Physics::OverlapSphere(c.centre, reach, engine::Physics::kAllLayers,
                                                engine::QueryTriggerInteraction::Ignore)) {
                engine::GameObject* o = col->gameObject();
                bool walks = dynamic_cast<engine::CharacterController*>(col) != nullptr ||
                             o->GetComponent<engine::NavMeshAgent>() != nullptr;
                if (walks && c.Contains(o->transform().position(), 0.3f)) walker = true;
            }
            if (walker) blockedCrossings_.push_back({leg.edge, c.from});
        }
    }
}

// ---- each step -----------------------------------------------------------------

void TrafficVehicleController::FixedUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    ++tick_;
    if (!Traffic()) {
        state_ = State::NoLane;
        return;
    }
    if (status == kChasing && Chase(dt)) return;
    if (!started_) {
        if (startEdge_ < 0 && !PlaceOnLane()) {
            // A chaser off the lanes (left inside a roundabout after a ram, say)
            // drives straight at its target until it stands by a lane running its way.
            if (Vector3 target; status == kChasing && ChaseTarget(&target)) {
                state_ = State::Homing;
                Home(target, dt);
                return;
            }
            if (!noLaneLogged_)
                engine::Log::Warning("traffic car '" + gameObject()->Path() +
                                     "' stands by no lane running its way; it stays put");
            noLaneLogged_ = true;
            state_ = State::NoLane;
            return;
        }
        Begin(startEdge_, startAlong_);
        startEdge_ = -1;
        Pose(true);
        return;
    }
    Drive(dt);
}

void TrafficVehicleController::Drive(float dt) {
    const TrafficLanes& lanes = traffic_->lanes();
    Extend();
    bool moving = status == kDriving || status == kChasing;
    float cap = status == kChasing ? chaseSpeed : maxSpeed / 3.6f;
    float accel = status == kChasing ? chaseAcceleration : acceleration;
    Limit limit;
    limit.speed = moving ? std::min(cap, Envelope(cap)) : 0;
    if (!moving) limit.why = "nobody at the wheel";
    float front = s_ + halfLength_;
    float range = std::clamp(v_ * v_ / (2 * braking) + 10.0f, 12.0f, 50.0f);

    if ((tick_ + phase_) % kSensorEvery == 0) {
        // What moves meanwhile is caught by the hard gaps until the next look.
        float seen = Sense(front, range + v_ * dt * kSensorEvery);
        obstacleAt_ = front + seen;
        CheckCrossings(front, range);
    }

    float leaderSpeed = 0;
    float leader = Leader(front, range + 20.0f, &leaderSpeed);
    float firstBlock = std::min(leader, obstacleAt_);

    // A junction ahead: it may only drive on when the city says so.
    if (!planned_.empty()) {
        float line = End();
        float toLine = line - front;
        bool granted = false;
        bool nearLine = toLine < v_ * v_ / (2 * braking) + 10.0f;
        // Only the first car at the line asks: one behind another would
        // hold up cars on other ways for nothing.
        if (moving && nearLine && firstBlock > line - 0.5f) {
            int exit = ExitOf(planned_);
            if (traffic_->RequestTransit(this, planned_, exit, 2 * halfLength_ + minGap + 1)) {
                granted = true;
                std::vector<int> transit;
                transit.swap(planned_);
                for (int e : transit) Append(e);
                if (exit >= 0) Append(exit);
                Extend();
                leader = Leader(front, range + 20.0f, &leaderSpeed);
            }
        } else {
            traffic_->CancelRequest(this);
        }
        if (!granted) StopAt(limit, line, kLineGap, 0.05f, "junction");
    }
    // The end of a road that goes nowhere.
    if (planned_.empty() && lanes.Next(path_.back().edge).empty())
        StopAt(limit, End(), kLineGap, 0.05f, "end of the road");

    if (leader < kInf) {
        float gap = leader - front;
        float wanted = minGap + timeGap * v_;
        float v = gap >= wanted
                      ? std::sqrt(leaderSpeed * leaderSpeed + 2 * braking * (gap - wanted))
                      : std::max(0.0f, std::min(leaderSpeed, (gap - minGap) / timeGap));
        if (v < limit.speed) {
            limit.speed = v;
            limit.why = "car";
        }
        limit.room = std::min(limit.room, gap - kHardGapCar);
    }
    YieldInside(limit, front + range);
    if (obstacleAt_ < kInf) StopAt(limit, obstacleAt_, minGap, kHardGapObstacle, "obstacle");
    for (const auto& [e, from] : blockedCrossings_) {
        float a = 0;
        if (CentreAlong(e, &a)) StopAt(limit, s_ - a + from, 1.0f, kLineGap, "crossing");
    }

    if (limit.speed > v_)
        v_ = std::min(limit.speed, v_ + accel * dt);
    else
        v_ = std::max(limit.speed, v_ - kHardBraking * dt);
    float ds = v_ * dt;
    if (ds > limit.room) {
        // Never into what is ahead, whatever the speed was.
        ds = std::max(0.0f, limit.room);
        v_ = ds / dt;
    }
    waitingFor_ = v_ < 0.05f && limit.speed < 0.05f ? limit.why : std::string();
    state_ = waitingFor_.empty() ? State::Driving : State::Waiting;
    s_ += ds;
    Drop();
    Extend();
    Pose(false);
    SpinWheels(ds);
    if ((tick_ + phase_) % kNodesEvery == 0) TrackNodes();
}

// ---- putting the body where the lane says --------------------------------------

float TrafficVehicleController::Ground(const Vector3& p) {
    // Roads change height slowly: a ray on the sensor's steps is enough, and
    // every query costs the physics world a look over all its colliders.
    if (grounded_ && (tick_ + phase_) % kSensorEvery != 0) return groundY_;
    Vector3 origin{p.x, (grounded_ ? groundY_ : gameObject()->transform().position().y) + 1.0f,
                   p.z};
    engine::GameObject* self = gameObject();
    if (self->layer == TrafficSystem::kTrafficLayer) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(origin, Vector3{0, -1, 0}, hit, 3.0f, sensorLayers,
                                     engine::QueryTriggerInteraction::Ignore) &&
            hit.collider && !hit.collider->attachedRigidbody()) {
            groundY_ = hit.point.y;
            grounded_ = true;
        }
    } else {
        // Off the traffic layer (a chasing car) its own body is in the way.
        for (const engine::RaycastHit& hit :
             engine::Physics::RaycastAll(origin, Vector3{0, -1, 0}, 3.0f, sensorLayers,
                                         engine::QueryTriggerInteraction::Ignore)) {
            if (!hit.collider || hit.collider->attachedRigidbody()) continue;
            if (hit.collider->gameObject()->transform().IsChildOf(*self)) continue;
            groundY_ = hit.point.y;
            grounded_ = true;
            break;
        }
    }
    return grounded_ ? groundY_ : gameObject()->transform().position().y;
}

void TrafficVehicleController::Place(const Vector3& p, const Quaternion& q, bool teleport) {
    engine::Rigidbody* rb = body_.Get();
    if (rb && rb->isKinematic() && !teleport) {
        rb->MovePosition(p);
        rb->MoveRotation(q);
    } else {
        gameObject()->transform().SetPositionAndRotation(p, q);
    }
}

void TrafficVehicleController::Pose(bool teleport) {
    Vector3 p = PointAt(s_);
    Vector3 d = Flat(PointAt(s_ + kChord) - PointAt(s_ - kChord));
    if (d.Magnitude() < 1e-4f) d = Flat(gameObject()->transform().forward());
    p.y = Ground(p);
    Place(p, Quaternion::LookRotation(d.Normalized()), teleport);
}

void TrafficVehicleController::SpinWheels(float metres) {
    if (wheels.empty() || wheelRadius <= 0) return;
    wheelTurn_ = std::fmod(wheelTurn_ + metres / wheelRadius * kDeg, 360.0f);
    for (size_t i = 0; i < wheels.size() && i < wheelRest_.size(); ++i)
        if (engine::GameObject* w = wheels[i].Get())
            w->transform().SetLocalRotation(wheelRest_[i] * Quaternion::Euler(wheelTurn_, 0, 0));
}

void TrafficVehicleController::TrackNodes() {
    int e = edge();
    if (e < 0) return;
    const TrafficLanes& lanes = traffic_->lanes();
    const LaneEdge& lane = lanes.edge(e);
    if (lane.kind != LaneKind::Road) return;
    const auto& list = traffic_->NodesOn(lane.road);
    if (list.empty()) return;
    const RoadGraph& roads = lanes.graph().roads();
    float at = roads.RoadLine(lane.road).Project(gameObject()->transform().position()).along;
    // The last node passed; the one ahead follows the chain (which closes
    // round a loop road).
    const PathNode* behind = nullptr;
    const PathNode* first = nullptr;
    if (lane.forward) {
        for (const PathNode* n : list) {
            if (n->along > at) {
                first = n;
                break;
            }
            behind = n;
        }
    } else {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->along < at) {
                first = *it;
                break;
            }
            behind = *it;
        }
    }
    engine::GameObject* ahead = first ? first->gameObject() : nullptr;
    if (behind) ahead = lane.forward ? behind->nextNode.Get() : behind->previousNode.Get();
    if (behind) currentNode = behind->gameObject();
    if (ahead) nextNode = ahead;
}

// ---- the chase -------------------------------------------------------------------

bool TrafficVehicleController::ChaseTarget(Vector3* target) const {
    if (hasDestination_) {
        *target = destination_;
        return true;
    }
    if (engine::GameObject* n = nextNode.Get()) {
        *target = n->transform().position();
        return true;
    }
    return false;
}

bool TrafficVehicleController::Chase(float dt) {
    Vector3 target;
    if (!ChaseTarget(&target)) return false;
    Vector3 here = gameObject()->transform().position();
    float dist = Polyline::FlatDistance(here, target);
    if (state_ != State::Homing && dist < homingDistance) {
        homed_ = false;
        LeaveLanes();
        started_ = false;
        startEdge_ = -1;
        state_ = State::Homing;
    }
    if (state_ == State::Homing) {
        if (dist <= 2 * homingDistance) {
            Home(target, dt);
            return true;
        }
        // Far again: back onto the lanes, from where it stands.
        state_ = State::Idle;
        startEdge_ = -1;
        currentNode = {};
    }
    distanceAge_ += dt;
    if (distanceAge_ >= kDistanceRefresh && Traffic()) {
        distanceAge_ = 0;
        distances_ = traffic_->lanes().DistancesTo(target, homingDistance);
    }
    return false;
}

void TrafficVehicleController::Home(const Vector3& target, float dt) {
    engine::Transform& t = gameObject()->transform();
    Vector3 here = t.position();
    Vector3 want = Flat(target - here).Normalized();
    Vector3 facing = Flat(t.forward()).Normalized();
    float turn = Polyline::TurnBetween(facing, want);
    float step = std::clamp(turn, -kHomingTurnRate * dt, kHomingTurnRate * dt);
    Vector3 heading = Polyline::DirectionOfYaw(Polyline::YawOf(facing) + step);
    // Close in on the last metres only a little faster than the target goes:
    // a body that cannot be pushed shoves whatever it meets to its own speed.
    float targetSpeed = homed_ ? Polyline::FlatDistance(target, lastTarget_) / dt : 0;
    homed_ = true;
    lastTarget_ = target;
    float cap = chaseSpeed;
    if (Polyline::FlatDistance(here, target) < kRamDistance + halfLength_)
        cap = std::min(cap, targetSpeed + ramSpeed);
    v_ = v_ < cap ? std::min(cap, v_ + chaseAcceleration * dt)
                  : std::max(cap, v_ - kHardBraking * dt);
    // It rams what it chases, and nothing else: a wall or a car in between stops it.
    float radius = halfWidth_ + 0.1f;
    Vector3 eye = here + Vector3{0, radius + 0.3f, 0};
    engine::GameObject* self = gameObject();
    engine::Rigidbody* own = body_.Get();
    for (const engine::RaycastHit& h : engine::Physics::SphereCastAll(
             eye, radius, heading, halfLength_ + v_ * dt + 0.5f,
             engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore)) {
        if (!h.collider) continue;
        engine::GameObject* other = h.collider->gameObject();
        if (!other || other->CompareTag("Road") || other->CompareTag("Player")) continue;
        if ((own && h.collider->attachedRigidbody() == own) || other->transform().IsChildOf(*self))
            continue;
        if (Polyline::FlatDistance(other->transform().position(), target) < 1.0f) continue;
        if (h.distance < halfLength_ + 0.2f) v_ = 0;
    }
    Vector3 p = here + heading * (v_ * dt);
    p.y = Ground(p);
    Place(p, Quaternion::LookRotation(heading), false);
    SpinWheels(v_ * dt);
}

}  // namespace packages

using packages::TrafficVehicleController;

KERBSIDE_COMPONENT(TrafficVehicleController, "TrafficVehicleController") {
    type.Field("status", &TrafficVehicleController::status)
        .Field("laneSide", &TrafficVehicleController::laneSide)
        .Field("routeState", &TrafficVehicleController::routeState)
        .Field("currentNode", &TrafficVehicleController::currentNode)
        .Field("nextNode", &TrafficVehicleController::nextNode)
        .Field("city", &TrafficVehicleController::city)
        .Field("maxSpeed", &TrafficVehicleController::maxSpeed)
        .Field("speedFactor", &TrafficVehicleController::speedFactor)
        .Field("acceleration", &TrafficVehicleController::acceleration)
        .Field("braking", &TrafficVehicleController::braking)
        .Field("minGap", &TrafficVehicleController::minGap)
        .Field("timeGap", &TrafficVehicleController::timeGap)
        .Field("sensorLayers", &TrafficVehicleController::sensorLayers)
        .Field("wheels", &TrafficVehicleController::wheels)
        .Field("wheelRadius", &TrafficVehicleController::wheelRadius)
        .Field("chaseSpeed", &TrafficVehicleController::chaseSpeed)
        .Field("chaseAcceleration", &TrafficVehicleController::chaseAcceleration)
        .Field("homingDistance", &TrafficVehicleController::homingDistance)
        .Field("ramSpeed", &TrafficVehicleController::ramSpeed);
}
