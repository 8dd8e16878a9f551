/*
 * Keeps one Detour mesh, query and crowd per surface, and moves registered agents over them. An
 * agent is placed on the nearest mesh of its type, planned a path there, and stepped by that
 * mesh's crowd; without a mesh it stays registered and waits. Each fixed step first warps agents
 * whose objects were moved by other code, then updates the crowds, then finishes the last stretch
 * of each path and writes the transforms. Building or removing a surface takes its agents off
 * before the mesh goes, then tries to place all waiting agents again. Destinations survive that,
 * so paths are planned anew.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGenerator.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {

// The crowd's path corridor holds fewer than 256 polygons.
constexpr int kMaxPath = 255;
// Most corners read from one straightened path; PathLength and CalculatePath size their stack
// arrays with it.
constexpr int kMaxStraight = 256;
constexpr int kQueryNodes = 4096;
// Below this the agent is where it was sent.
constexpr float kArriveEpsilon = 1e-3f;
// Within this many radii of its goal an agent stops keeping apart from others.
constexpr float kArrivingRadii = 6.0f;

// Detour allocates these objects itself, so they must go back through its own free functions, not
// delete.
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vector3 V(const float* f) {
    return {f[0], f[1], f[2]};
}
void F(const Vector3& v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}

// The query and the crowd hold raw pointers to the mesh. Members are destroyed in reverse order,
// so nav has to stay declared before both of them.
struct MeshData {
    NavigationSystem::BuildSettings settings;
    NavMeshPtr nav;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
};

// One registered agent. The component is not owned and must call RemoveAgent before it goes away.
// A meshId of 0 with a crowdIdx of -1 means it is waiting for a mesh; hasDestination and
// destination outlive a placement, while the path state does not.
struct AgentData {
    NavMeshAgent* agent = nullptr;
    int meshId = 0;
    int crowdIdx = -1;
    bool hasDestination = false;
    Vector3 destination;
    // A path was planned (it may be finished).
    bool planned = false;
    bool arrived = false;
    // Close to its goal: it no longer keeps apart from the others, who may
    // be heading for the same point (they would hold each other off it).
    bool arriving = false;
    // The corridor stops short of the goal because the path was longer than
    // it holds; the crowd extends it as the agent gets close.
    bool truncated = false;
    NavigationSystem::PathStatus status = NavigationSystem::PathStatus::Invalid;
    // Where the path really ends: the goal's point on the mesh, or the closest reachable point for
    // a partial path.
    Vector3 pathEnd;
    // The object's position after the last write; FixedStep compares against it to notice moves
    // made by other code.
    Vector3 lastWritten;
    Vector3 before;  // position at the start of the step
    float remaining = 0;
    // The step for which `remaining` was computed. The all-ones value matches no real step and so
    // forces a new measurement.
    uint64_t remainingStep = ~0ull;
};

}  // namespace

struct NavigationSystem::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    // Map nodes keep their address while others are added or erased, so references to an entry
    // stay valid until that entry itself is erased.
    std::map<int, MeshData> meshes;
    std::map<int, AgentData> agents;
    int nextAgentId = 1;
    uint64_t step = 0;

    AgentData* Find(int id) {
        auto it = agents.find(id);
        return it == agents.end() ? nullptr : &it->second;
    }
    const AgentData* Find(int id) const {
        auto it = agents.find(id);
        return it == agents.end() ? nullptr : &it->second;
    }
    MeshData* MeshOf(const AgentData& a) {
        auto it = meshes.find(a.meshId);
        return it == meshes.end() ? nullptr : &it->second;
    }
    const MeshData* MeshOf(const AgentData& a) const {
        auto it = meshes.find(a.meshId);
        return it == meshes.end() ? nullptr : &it->second;
    }
    // Both halves matter: a slot index means nothing once its mesh has been erased.
    bool Placed(const AgentData& a) const { return a.crowdIdx >= 0 && MeshOf(a); }
    // The mesh of an agent known to be placed.
    MeshData& MeshAt(const AgentData& a) { return meshes.at(a.meshId); }
    const MeshData& MeshAt(const AgentData& a) const { return meshes.at(a.meshId); }

    // Inverse of the offset added in WriteTransform: an object at height 1 with baseOffset 1
    // stands on ground height 0.
    static Vector3 GroundPosition(const AgentData& a) {
        return a.agent->transform().position() - Vector3::Up() * a.agent->baseOffset;
    }

    // Derives the crowd's settings from the component and the arrival state. Nothing is pushed to
    // the crowd here, so whoever changes an input such as arrived or arriving must send the result
    // with updateAgentParameters.
    static dtCrowdAgentParams Params(const AgentData& a) {
        const NavMeshAgent& c = *a.agent;
        dtCrowdAgentParams p{};
        p.radius = c.radius();
        p.height = c.height();
        p.maxAcceleration = c.acceleration();
        // Zero speed holds a stopped or arrived agent in place without taking it out of the crowd,
        // so others still see it.
        p.maxSpeed = (c.isStopped() || a.arrived) ? 0.0f : c.speed();
        // Both ranges grow with the agent: a radius of 0.5 gives 6 units for neighbours and walls,
        // and 15 for path shortcuts.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (c.obstacleAvoidance()) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            if (!a.arriving) p.updateFlags |= DT_CROWD_SEPARATION;
        }
        // Slot 0 is the avoidance profile that BuildSurface tunes.
        p.obstacleAvoidanceType = 0;
        p.separationWeight = 2.0f;
        p.queryFilterType = 0;
        return p;
    }

    // The closest mesh point of the agent's type near `pos`.
    bool Nearest(int agentType, const Vector3& pos, const float* half, int* meshId, dtPolyRef* ref,
                 Vector3* point) const {
        // Squared distances are compared, which keeps the order and saves the roots. The start
        // value doubles as the "nothing found" mark tested at the end, in which case the outputs
        // stay unwritten.
        float best = 1e30f;
        float p[3];
        F(pos, p);
        for (const auto& [id, m] : meshes) {
            if (m.settings.agentType != agentType) continue;
            dtPolyRef r = 0;
            float q[3];
            // The search can succeed and still find no polygon in the box, which shows as a zero
            // reference.
            if (dtStatusFailed(m.query->findNearestPoly(p, half, &m.filter, &r, q)) || !r) continue;
            float d = dtVdistSqr(p, q);
            if (d < best) {
                best = d;
                *meshId = id;
                *ref = r;
                *point = V(q);
            }
        }
        return best < 1e30f;
    }

    // Half sizes of the search box for placing. The floor of 2 units lets small agents find the
    // mesh too: radius 0.5 and height 1.8 give 2 on each axis.
    static void PlacementExtents(const NavMeshAgent& c, float* half) {
        half[0] = half[2] = std::max(c.radius() * 2.0f, 2.0f);
        half[1] = std::max(c.height(), 2.0f);
    }

    void WriteTransform(AgentData& a, const float* npos) {
        Transform& t = a.agent->transform();
        // With updatePosition off the object is left alone, but its position is still recorded
        // below.
        if (a.agent->updatePosition) t.SetPosition(V(npos) + Vector3::Up() * a.agent->baseOffset);
        a.lastWritten = t.position();
    }

    // Puts a waiting agent into the crowd of the nearest fitting mesh and snaps its object there;
    // an agent already placed is left as it is. True means placed, not that a path exists, so
    // callers that need a path check `planned`.
    bool Place(AgentData& a) {
        if (Placed(a)) return true;
        float half[3];
        PlacementExtents(*a.agent, half);
        int meshId = 0;
        dtPolyRef ref = 0;
        Vector3 point;
        if (!Nearest(a.agent->agentType, GroundPosition(a), half, &meshId, &ref, &point))
            return false;
        MeshData& m = meshes.at(meshId);
        dtCrowdAgentParams p = Params(a);
        float pos[3];
        F(point, pos);
        int idx = m.crowd->addAgent(pos, &p);
        // A full crowd returns a negative index. The agent stays registered and is tried again
        // when surfaces change, or on a warp or a new destination.
        if (idx < 0) {
            Log::Error("NavMeshAgent on '" + a.agent->gameObject()->Path() +
                       "': the navigation mesh holds its most agents (" +
                       std::to_string(m.settings.maxAgents) + ")");
            return false;
        }
        // Both must be set before Plan, which finds the mesh and the crowd agent through them.
        a.meshId = meshId;
        a.crowdIdx = idx;
        WriteTransform(a, m.crowd->getAgent(idx)->npos);
        a.planned = false;
        a.arrived = false;
        a.remainingStep = ~0ull;
        if (a.hasDestination) Plan(a);
        return true;
    }

    // Frees the crowd slot and drops the path, but keeps the destination so that Place can plan to
    // it again. It must run while the mesh is still in the map, or the slot cannot be reached.
    // Calling it on a waiting agent only resets fields.
    void Unplace(AgentData& a) {
        if (MeshData* m = MeshOf(a))
            if (a.crowdIdx >= 0) m->crowd->removeAgent(a.crowdIdx);
        a.meshId = 0;
        a.crowdIdx = -1;
        a.planned = false;
        a.arrived = false;
        a.truncated = false;
        a.status = PathStatus::Invalid;
        a.remainingStep = ~0ull;
    }

    void PlaceWaiting() {
        for (auto& [id, a] : agents)
            if (!Placed(a)) Place(a);
    }

    // Plans the path to the agent's destination now and hands it to the crowd.
    bool Plan(AgentData& a) {
        MeshData& m = MeshAt(a);
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIdx);
        const NavMeshAgent& c = *a.agent;
        // The goal gets a larger box than placement does: radius 0.5 and height 2 give half sizes
        // of 2, 4, 2.
        float half[3] = {std::max(c.radius() * 4.0f, 2.0f), std::max(c.height() * 2.0f, 4.0f),
                         std::max(c.radius() * 4.0f, 2.0f)};
        float dest[3], goal[3];
        F(a.destination, dest);
        dtPolyRef goalRef = 0;
        if (dtStatusFailed(m.query->findNearestPoly(dest, half, &m.filter, &goalRef, goal)) ||
            !goalRef)
            return false;
        // Starts from the polygon the crowd has the agent on, so the new corridor joins its
        // present position without a fresh search.
        dtPolyRef startRef = ag->corridor.getFirstPoly();
        if (!startRef) return false;
        dtPolyRef path[kMaxPath];
        int n = 0;
        // When the goal cannot be reached, Detour returns the path to the polygon it got closest
        // with, so the last entry has to be compared with goalRef.
        m.query->findPath(startRef, goalRef, ag->npos, goal, &m.filter, path, &n, kMaxPath);
        if (n <= 0) return false;

        // State changes begin only here, after the last early return; a failed plan leaves the
        // earlier corridor and flags as they were.
        a.truncated = false;
        float end[3];
        dtVcopy(end, goal);
        if (path[n - 1] != goalRef) {
            // Two reasons for ending elsewhere: a full buffer of 255 polygons means the way may go
            // on, so the true goal is kept; a shorter path means the goal is cut off, so the agent
            // heads for the nearest point of the last polygon.
            if (n == kMaxPath) {
                a.truncated = true;
            } else {
                m.query->closestPointOnPoly(path[n - 1], goal, end, nullptr);
            }
        }
        a.status =
            (path[n - 1] == goalRef || a.truncated) ? PathStatus::Complete : PathStatus::Partial;
        // Fills in the crowd agent's target directly instead of requesting a move, so the path is
        // usable at once and not queued over later updates. These fields belong together: the
        // corridor, target and state must describe the same path, with no pending request or
        // replan left over.
        ag->corridor.setCorridor(a.truncated ? goal : end, path, n);
        ag->boundary.reset();
        ag->partial = a.status == PathStatus::Partial;
        ag->targetRef = a.truncated ? goalRef : path[n - 1];
        dtVcopy(ag->targetPos, a.truncated ? goal : end);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->topologyOptTime = 0;
        a.pathEnd = V(a.truncated ? goal : end);
        a.planned = true;
        a.arrived = false;
        a.remainingStep = ~0ull;
        // Clearing `arrived` changed the speed limit; without this push an agent that had arrived
        // would keep a maximum speed of 0.
        dtCrowdAgentParams p = Params(a);
        m.crowd->updateAgentParameters(a.crowdIdx, &p);
        return true;
    }

    // Measures along the straightened path from the agent's present position, and appends its
    // corners when a list is given. Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. The agent
    // must be placed.
    float PathLength(const AgentData& a, std::vector<Vector3>* corners) const {
        const MeshData& m = MeshAt(a);
        const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIdx);
        const dtPathCorridor& cor = ag->corridor;
        if (cor.getPathCount() == 0) return 0;
        float pts[kMaxStraight * 3];
        unsigned char flags[kMaxStraight];
        dtPolyRef refs[kMaxStraight];
        int n = 0;
        m.query->findStraightPath(ag->npos, cor.getTarget(), cor.getPath(), cor.getPathCount(), pts,
                                  flags, refs, &n, kMaxStraight);
        float sum = 0;
        for (int i = 0; i + 1 < n; ++i) sum += dtVdist(&pts[i * 3], &pts[(i + 1) * 3]);
        if (corners)
            for (int i = 0; i < n; ++i) corners->push_back(V(&pts[i * 3]));
        // The corners stop short of the end here, so the rest is added as a straight line; the
        // result is then an estimate.
        if ((a.truncated || n == kMaxStraight) && n > 0)
            sum += Vector3::Distance(V(&pts[(n - 1) * 3]), a.pathEnd);
        return sum;
    }

    // Straightens the path at most once per step, unless something clears the cached value. No
    // destination counts as 0, while a destination without a placed agent or a path gives
    // kUnknownDistance.
    float Remaining(AgentData& a) {
        if (!a.hasDestination) return 0;
        if (!Placed(a) || !a.planned) return kUnknownDistance;
        if (a.remainingStep != step) {
            a.remaining = PathLength(a, nullptr);
            a.remainingStep = step;
        }
        return a.remaining;
    }

    // Ends movement but leaves `planned` and `status` set, so the outcome can still be read. All
    // three velocities are cleared to leave no leftover motion, and `arrived` is set before Params
    // so that the speed limit becomes 0.
    void Arrive(AgentData& a, MeshData& m) {
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIdx);
        m.crowd->resetMoveTarget(a.crowdIdx);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        a.arrived = true;
        dtCrowdAgentParams p = Params(a);
        m.crowd->updateAgentParameters(a.crowdIdx, &p);
    }

    // The crowd slows agents down over the last two radii and never quite
    // gets there; that last stretch is walked here, straight and at speed,
    // stopping at the stopping distance.
    void FinishStep(AgentData& a, MeshData& m, const Vector3& before, float dt) {
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIdx);
        const NavMeshAgent& c = *a.agent;
        // A truncated path is left to the crowd, since its corridor does not reach pathEnd yet.
        if (a.planned && !a.arrived && !c.isStopped() && !a.truncated) {
            const bool lastLeg =
                ag->ncorners == 0 ||
                (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0);
            const float d0 = Vector3::Distance(before, a.pathEnd);
            // The small minimum also keeps d0 above zero wherever the code below divides by it.
            const float stopAt = std::max(c.stoppingDistance, kArriveEpsilon);
            if (lastLeg && d0 <= std::max(c.radius() * 2.0f, stopAt)) {
                // With radius 0.5, no stopping distance and 0.8 to go, want is 0.799. At speed 3
                // and dt 0.02 the move is 0.06, so the agent covers 0.06 / 0.8 of the line in this
                // step.
                const float want = d0 - stopAt;
                if (want <= 0) {
                    // Already within range at the start of the step, so the crowd's movement is
                    // undone before stopping.
                    RestoreTo(a, m, before);
                    Arrive(a, m);
                } else if (c.speed() > 0 && c.acceleration() > 0) {
                    const float move = std::min(want, c.speed() * dt);
                    const Vector3 next = before + (a.pathEnd - before) * (move / d0);
                    RestoreTo(a, m, next);
                    // Taken from the position actually reached, as the mesh may have held the
                    // agent short of `next`.
                    Vector3 v = (V(ag->npos) - before) / dt;
                    F(v, ag->vel);
                    if (want - move <= 1e-4f) Arrive(a, m);
                }
            } else {
                // The crowd has just moved the agent, so a distance cached earlier in this step is
                // out of date.
                a.remainingStep = ~0ull;
                // Compares the distance along the path, so a goal that is near only through a wall
                // does not count as reached.
                if (c.stoppingDistance > 0 && Remaining(a) <= c.stoppingDistance) Arrive(a, m);
            }
        }
        // Cleared once more because RestoreTo may have moved the agent as well.
        a.remainingStep = ~0ull;
        WriteTransform(a, ag->npos);
        if (c.updateRotation) Turn(a, V(ag->vel), dt);
    }

    // Moves through the corridor instead of setting npos alone: the corridor's first polygon stays
    // in step with the position, and the result stays on the mesh.
    void RestoreTo(AgentData& a, MeshData& m, const Vector3& pos) {
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIdx);
        float p[3];
        F(pos, p);
        ag->corridor.movePosition(p, m.query.get(), &m.filter);
        dtVcopy(ag->npos, ag->corridor.getPos());
    }

    // Turns about the up axis only, by at most angularSpeed * dt. If 90 remain and the step allows
    // 2.4, Slerp gets 2.4 / 90, about 0.027.
    static void Turn(AgentData& a, Vector3 vel, float dt) {
        vel.y = 0;
        // Compares squares: below 0.05 units per second the direction is mostly noise and the
        // object keeps its facing.
        if (vel.SqrMagnitude() < 0.0025f) return;
        Transform& t = a.agent->transform();
        Quaternion want = Quaternion::LookRotation(vel);
        Quaternion now = t.rotation();
        float angle = Quaternion::Angle(now, want);
        float maxStep = a.agent->angularSpeed * dt;
        if (angle <= 1e-3f) return;
        t.SetRotation(angle <= maxStep ? want : Quaternion::Slerp(now, want, maxStep / angle));
        // Turning does not move the object, but keep the warp check exact.
        a.lastWritten = t.position();
    }
};

NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() {
    // Agents unregister when their objects go, which happens before this.
    impl_->agents.clear();
    impl_->meshes.clear();
}

NavigationSystem& NavigationSystem::Current() {
    return Engine::Current().Subsystem<NavigationSystem>();
}

// Replaces whatever mesh the surface had. The old one goes even when the new build fails, so a
// failure leaves the surface without a mesh, and the result carries the reason.
NavigationSystem::BuildResult NavigationSystem::BuildSurface(int surfaceId,
                                                             const BuildSource& source,
                                                             const BuildSettings& settings) {
    BuildResult result;
    NavMeshPtr nav = NavMeshGenerator::Build(source, settings, result);

    // Agents leave the old mesh first; they rejoin wherever they now stand.
    for (auto& [id, a] : impl_->agents)
        if (a.meshId == surfaceId) impl_->Unplace(a);
    impl_->meshes.erase(surfaceId);

    if (nav) {
        MeshData m;
        m.settings = settings;
        m.nav = std::move(nav);
        m.query.reset(dtAllocNavMeshQuery());
        m.crowd.reset(dtAllocCrowd());
        // The crowd gets room for at least one agent, and a largest radius of twice the agent's or
        // 1, whichever is greater: 0.8 gives 1.6, 0.3 gives 1.
        if (!m.query || dtStatusFailed(m.query->init(m.nav.get(), kQueryNodes)) || !m.crowd ||
            !m.crowd->init(std::max(1, settings.maxAgents),
                           std::max(settings.agentRadius, 0.5f) * 2.0f, m.nav.get())) {
            // Overrides the generator's result; m is dropped at the end of the block and frees the
            // mesh with it.
            result.ok = false;
            result.error = "Detour could not set up queries for the mesh";
        } else {
            // Edits a copy of the crowd's own defaults, so values not named here keep their
            // settings.
            dtObstacleAvoidanceParams oa = *m.crowd->getObstacleAvoidanceParams(0);
            oa.velBias = 0.5f;
            oa.adaptiveDivs = 5;
            oa.adaptiveRings = 2;
            oa.adaptiveDepth = 2;
            m.crowd->setObstacleAvoidanceParams(0, &oa);
            // Moving m is fine for the raw pointers inside Detour, because the mesh, query and
            // crowd objects stay at their heap addresses.
            impl_->meshes.emplace(surfaceId, std::move(m));
        }
    }
    // Runs after a failed build too: another surface of the same type may be in reach of the
    // agents just taken off.
    impl_->PlaceWaiting();
    return result;
}

void NavigationSystem::RemoveSurface(int surfaceId) {
    if (!impl_->meshes.count(surfaceId)) return;
    // Agents leave before the erase, since Unplace needs the crowd to give back their slots.
    for (auto& [id, a] : impl_->agents)
        if (a.meshId == surfaceId) impl_->Unplace(a);
    impl_->meshes.erase(surfaceId);
    impl_->PlaceWaiting();
}

bool NavigationSystem::HasSurface(int surfaceId) const {
    return impl_->meshes.count(surfaceId) != 0;
}

int NavigationSystem::SurfaceCount() const {
    return static_cast<int>(impl_->meshes.size());
}

bool NavigationSystem::SamplePosition(const Vector3& position, float maxDistance, int agentType,
                                      Vector3* hit) const {
    float half[3] = {maxDistance, maxDistance, maxDistance};
    int meshId = 0;
    dtPolyRef ref = 0;
    Vector3 point;
    if (!impl_->Nearest(agentType, position, half, &meshId, &ref, &point)) return false;
    // The search covers a box, so its corners lie too far out: with a limit of 2, an offset of 1.5
    // on both x and z is 2.12 away and is refused.
    if (Vector3::Distance(point, position) > maxDistance) return false;
    if (hit) *hit = point;
    return true;
}

// Plans like Plan does, but for two free points and without touching an agent. The goal is looked
// up only on the mesh that holds the start, so a path does not cross between surfaces. A path that
// fills the polygon buffer before the goal is reported as Partial.
NavigationSystem::PathStatus NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to,
                                                             int agentType,
                                                             std::vector<Vector3>* corners) const {
    // Cleared first, so an Invalid result leaves no corners from an earlier call.
    if (corners) corners->clear();
    float half[3] = {2, 4, 2};
    int meshId = 0;
    dtPolyRef startRef = 0;
    Vector3 start;
    if (!impl_->Nearest(agentType, from, half, &meshId, &startRef, &start))
        return PathStatus::Invalid;
    const MeshData& m = impl_->meshes.at(meshId);
    float s[3], g[3], goal[3];
    F(start, s);
    F(to, g);
    dtPolyRef goalRef = 0;
    if (dtStatusFailed(m.query->findNearestPoly(g, half, &m.filter, &goalRef, goal)) || !goalRef)
        return PathStatus::Invalid;
    dtPolyRef path[kMaxPath];
    int n = 0;
    m.query->findPath(startRef, goalRef, s, goal, &m.filter, path, &n, kMaxPath);
    if (n <= 0) return PathStatus::Invalid;
    float end[3];
    dtVcopy(end, goal);
    if (path[n - 1] != goalRef) m.query->closestPointOnPoly(path[n - 1], goal, end, nullptr);
    float pts[kMaxStraight * 3];
    unsigned char flags[kMaxStraight];
    dtPolyRef refs[kMaxStraight];
    int np = 0;
    m.query->findStraightPath(s, end, path, n, pts, flags, refs, &np, kMaxStraight);
    if (corners)
        for (int i = 0; i < np; ++i) corners->push_back(V(&pts[i * 3]));
    return path[n - 1] == goalRef ? PathStatus::Complete : PathStatus::Partial;
}

// The id is valid even when no mesh is in reach; the agent then waits. The component pointer has
// to be stored before Place, which reads it.
int NavigationSystem::AddAgent(NavMeshAgent& agent) {
    int id = impl_->nextAgentId++;
    AgentData& a = impl_->agents[id];
    a.agent = &agent;
    impl_->Place(a);
    return id;
}

void NavigationSystem::RemoveAgent(int agentId) {
    AgentData* a = impl_->Find(agentId);
    if (!a) return;
    impl_->Unplace(*a);
    impl_->agents.erase(agentId);
}

// A waiting agent needs nothing here, because Place computes the settings afresh.
void NavigationSystem::RefreshAgentParams(int agentId) {
    AgentData* a = impl_->Find(agentId);
    if (!a || !impl_->Placed(*a)) return;
    MeshData& m = impl_->MeshAt(*a);
    dtCrowdAgentParams p = Impl::Params(*a);
    m.crowd->updateAgentParameters(a->crowdIdx, &p);
}

bool NavigationSystem::SetDestination(int agentId, const Vector3& destination) {
    AgentData* a = impl_->Find(agentId);
    if (!a) return false;
    // Asking again for (nearly) the same place keeps the current path: a
    // chaser that sets its goal every frame does not re-plan every frame.
    if (a->hasDestination && a->planned && impl_->Placed(*a) &&
        Vector3::Distance(a->destination, destination) < 0.1f)
        return true;
    // Stored before Place, which plans only if a destination is set. It is also remembered when
    // this call returns false, so an agent without a mesh sets off once it is placed.
    a->hasDestination = true;
    a->destination = destination;
    if (!impl_->Placed(*a)) return impl_->Place(*a) && a->planned;
    return impl_->Plan(*a);
}

// Arrive is used for its stopping effect, then its flags are taken back. It also pushed a speed of
// 0, hence the final refresh, which restores the normal limit.
void NavigationSystem::ResetPath(int agentId) {
    AgentData* a = impl_->Find(agentId);
    if (!a) return;
    a->hasDestination = false;
    if (!impl_->Placed(*a)) return;
    MeshData& m = impl_->MeshAt(*a);
    impl_->Arrive(*a, m);
    a->planned = false;
    a->arrived = false;
    a->status = PathStatus::Invalid;
    RefreshAgentParams(agentId);
}

// Takes the object's position, not the ground point; Place subtracts baseOffset itself. The path
// is dropped, but a destination is kept and planned again from the new spot. If no mesh is near,
// the object stays at the given position and the agent waits.
bool NavigationSystem::Warp(int agentId, const Vector3& position) {
    AgentData* a = impl_->Find(agentId);
    if (!a) return false;
    impl_->Unplace(*a);
    a->agent->transform().SetPosition(position);
    return impl_->Place(*a);
}

bool NavigationSystem::IsOnNavMesh(int agentId) const {
    const AgentData* a = impl_->Find(agentId);
    return a && impl_->Placed(*a);
}

bool NavigationSystem::HasPath(int agentId) const {
    const AgentData* a = impl_->Find(agentId);
    return a && impl_->Placed(*a) && a->planned && !a->arrived;
}

float NavigationSystem::RemainingDistance(int agentId) const {
    AgentData* a = impl_->Find(agentId);
    return a ? impl_->Remaining(*a) : 0.0f;
}

// Still answers after arrival, because `planned` stays set until the path is reset or the agent
// leaves its mesh.
NavigationSystem::PathStatus NavigationSystem::GetPathStatus(int agentId) const {
    const AgentData* a = impl_->Find(agentId);
    return a && a->planned ? a->status : PathStatus::Invalid;
}

Vector3 NavigationSystem::Velocity(int agentId) const {
    const AgentData* a = impl_->Find(agentId);
    if (!a || !impl_->Placed(*a)) return {};
    return V(impl_->MeshAt(*a).crowd->getAgent(a->crowdIdx)->vel);
}

// Without a destination the agent's own position is returned, and a zero vector for an unknown id.
Vector3 NavigationSystem::Destination(int agentId) const {
    const AgentData* a = impl_->Find(agentId);
    if (!a) return {};
    return a->hasDestination ? a->destination : a->agent->transform().position();
}

std::vector<Vector3> NavigationSystem::PathCorners(int agentId) const {
    std::vector<Vector3> out;
    const AgentData* a = impl_->Find(agentId);
    if (a && impl_->Placed(*a) && a->planned && !a->arrived) impl_->PathLength(*a, &out);
    return out;
}

// The order matters: warps come first so the crowds start from the true positions, `before` is
// saved ahead of the update because FinishStep measures from it, and transforms are written only
// after every crowd has moved.
void NavigationSystem::FixedStep(float dt) {
    // FinishStep divides by dt.
    if (dt <= 0) return;
    Impl& im = *impl_;
    // Makes distances cached in the previous step stale.
    ++im.step;
    // Objects moved by code since the last step: the agent goes with them.
    for (auto& [id, a] : im.agents) {
        // With updatePosition off the object is expected to differ from the crowd agent, so a
        // difference is no sign of a warp.
        if (!im.Placed(a) || !a.agent->updatePosition) continue;
        if (Vector3::Distance(a.agent->transform().position(), a.lastWritten) > 1e-3f)
            Warp(id, a.agent->transform().position());
    }
    for (auto& [id, a] : im.agents) {
        if (!im.Placed(a)) continue;
        MeshData& m = im.MeshAt(a);
        a.before = V(m.crowd->getAgent(a.crowdIdx)->npos);
        // Separation ends close to the goal: at radius 0.5 that is within 3 units, measured
        // straight to pathEnd. The settings are pushed only when this changes.
        const bool arriving =
            a.planned && !a.arrived && !a.truncated &&
            Vector3::Distance(a.before, a.pathEnd) < a.agent->radius() * kArrivingRadii;
        if (arriving != a.arriving) {
            a.arriving = arriving;
            dtCrowdAgentParams p = Impl::Params(a);
            m.crowd->updateAgentParameters(a.crowdIdx, &p);
        }
    }
    for (auto& [id, m] : im.meshes) m.crowd->update(dt, nullptr);
    for (auto& [id, a] : im.agents)
        if (im.Placed(a)) im.FinishStep(a, im.MeshAt(a), a.before, dt);
}

}  // namespace engine
