#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace packages {

class TrafficCity;

// A computer-driven car (or bike) on the city's lanes. It is a kinematic
// body moved along the centre line of its lane (its height from a ray down
// to the ground), so it never drifts off the road, never tips over and is
// never pushed about; the player's vehicle meets it as a solid obstacle.
//
// Placing it: the spawner puts it near a path node, faces it along the road
// and sets `currentNode`, `nextNode`, `laneSide` and `routeState`; the car
// drives the way it faces, in the lane of the node's road nearest to where
// it was put (two equally near lanes: one of them at random), and moves onto
// that lane's centre line in its first step. PlaceOnLane works the lane out
// beforehand, so the spawner can check the spot first.
//
// Driving: it keeps its lane and at each junction takes a random legal way
// through it (a turn, or round the roundabout and off), asking the city for
// the right to drive it (see TrafficCity); without it, it stops at the line.
// It holds a gap to the car ahead on its lanes, and stops for anything solid
// in its way that is not traffic or road (a sphere swept along its lane
// ahead: the player's bus at a stop, a crate, a pedestrian) and for people
// on a zebra crossing ahead. Its speed is its lane's limit times
// `speedFactor`, slower in curves.
//
// Chasing (status 4): it takes at each junction the way that leads nearest
// to its destination (SetDestination, else `nextNode`), and once within
// `homingDistance` leaves the lanes and drives straight at it, closing the
// last metres at `ramSpeed` more than the target's own speed.
class TrafficVehicleController : public engine::Component {
public:
    // `status`: what the spawner and the bike read.
    static constexpr int kDriving = 0;
    static constexpr int kEmpty = 1;    // nobody at the wheel, engine on: it stands
    static constexpr int kCrashed = 3;  // it stands
    static constexpr int kChasing = 4;  // after the player

    enum class State { Idle, NoLane, Driving, Waiting, Homing };

    int status = kDriving;
    // Set by the spawner and kept; the lane follows from where the car stands.
    int laneSide = 2;
    std::string routeState = "PreviousPoint";
    // The path node the car last passed and the next one ahead, kept up to
    // date as it drives its road.
    engine::Ref<engine::GameObject> currentNode, nextNode;

    std::string city = "City";
    float maxSpeed = 60.0f;     // km/h
    float speedFactor = 0.9f;   // share of the speed limit this driver keeps to
    float acceleration = 2.5f;  // m/s²
    float braking = 3.5f;       // m/s², what it plans to brake with
    float minGap = 2.0f;        // m, standing behind what is ahead
    float timeGap = 1.0f;       // s: more gap the faster it goes
    // What its sensor and its downward ray see: every layer but "ignore
    // raycast", traffic and path nodes.
    int sensorLayers = ~((1 << 2) | (1 << 8) | (1 << 9));
    // Wheel models, spun by the distance driven.
    std::vector<engine::Ref<engine::GameObject>> wheels;
    float wheelRadius = 0.33f;
    float chaseSpeed = 14.0f;        // m/s
    float chaseAcceleration = 6.0f;  // m/s²
    float homingDistance = 25.0f;    // m
    float ramSpeed = 3.0f;           // m/s faster than its target when it rams it

    // Works out the lane it will join from where it stands now. False when
    // no lane of its road (or, without a node, no road lane) runs its way
    // near enough.
    bool PlaceOnLane();
    bool hasLaneStart() const { return startEdge_ >= 0; }
    engine::Vector3 laneStartPosition() const;
    engine::Quaternion laneStartRotation() const;

    // Where a chasing car goes.
    void SetDestination(const engine::Vector3& target);
    void ClearDestination() { hasDestination_ = false; }

    State state() const { return state_; }
    static const char* StateName(State s);
    // What it is stopping for ("" while it drives on): "junction", "car",
    // "obstacle", "crossing", "end of the road".
    const std::string& waitingFor() const { return waitingFor_; }
    float speed() const { return v_; }  // m/s
    // The lane edge under its centre (-1 off the lanes) and how far along it.
    int edge() const;
    float along() const;
    float halfLength() const { return halfLength_; }
    float halfWidth() const { return halfWidth_; }
    // 1/m, positive to the right, at its centre.
    float curvature() const;
    // Where its centre is along `edge`, when `edge` is among the lanes it
    // holds (it may not have reached it yet: negative, or be past it).
    bool CentreAlong(int edge, float* along) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    struct Leg {
        int edge = -1;
        float start = 0;  // where the edge starts along the car's way
    };
    struct Limit {
        float speed = std::numeric_limits<float>::infinity();
        float room = std::numeric_limits<float>::infinity();
        std::string why;
    };

    TrafficCity* Traffic();
    void Begin(int edge, float along);
    void LeaveLanes();
    void Drive(float dt);
    void Extend();
    void Append(int edge);
    void Drop();
    int Choose(const std::vector<std::vector<int>>& ways);
    int ExitOf(const std::vector<int>& transit) const;
    float End() const;
    bool Locate(float s, int* edge, float* along) const;
    engine::Vector3 PointAt(float s) const;
    float Envelope(float cap) const;
    void StopAt(Limit& limit, float at, float gap, float hardGap, const char* why) const;
    float Leader(float front, float range, float* leaderSpeed) const;
    float Sense(float front, float range) const;
    void YieldInside(Limit& limit, float horizon) const;
    void CheckCrossings(float front, float range);
    void Pose(bool teleport);
    float Ground(const engine::Vector3& p);
    void Place(const engine::Vector3& p, const engine::Quaternion& q, bool teleport);
    void SpinWheels(float metres);
    void TrackNodes();
    bool ChaseTarget(engine::Vector3* target) const;
    bool Chase(float dt);
    void Home(const engine::Vector3& target, float dt);

    TrafficCity* traffic_ = nullptr;
    std::string trafficName_;
    engine::Ref<engine::Rigidbody> body_;
    State state_ = State::Idle;
    std::string waitingFor_;
    float halfLength_ = 2.2f, halfWidth_ = 0.9f;
    std::vector<engine::Quaternion> wheelRest_;
    float wheelTurn_ = 0;

    int startEdge_ = -1;
    float startAlong_ = 0;
    bool started_ = false;
    std::vector<Leg> path_;     // lanes it holds: behind, under and ahead of it
    std::vector<int> planned_;  // its next way through a junction, not yet allowed
    float s_ = 0;               // its centre along its way
    float v_ = 0;
    float groundY_ = 0;
    bool grounded_ = false;
    int tick_ = 0;
    int phase_ = 0;
    int serial_ = 0;
    // What the last sensor sweep saw, as a position along the way.
    float obstacleAt_ = std::numeric_limits<float>::infinity();
    std::vector<std::pair<int, float>> blockedCrossings_;  // edge, start of the strip

    bool homed_ = false;
    engine::Vector3 lastTarget_;
    bool hasDestination_ = false;
    engine::Vector3 destination_;
    std::vector<float> distances_;  // along the lanes to the destination
    float distanceAge_ = 1e9f;
    bool noLaneLogged_ = false;
};

}  // namespace packages
