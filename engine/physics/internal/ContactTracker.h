#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace engine::physics_internal {

class WorldImpl;
struct ColliderRec;

// Which collider pairs touch, and the enter and exit calls when that changes.
// Pairs are keyed by the two colliders' join numbers, so the calls go out in
// the same order on every run.
class ContactTracker {
public:
    explicit ContactTracker(WorldImpl& world) : world_(world) {}

    // After a step: reads Bullet's contacts, then sends exits and enters.
    void AfterStep();
    // The collider is leaving the world: its pairs end now. The exits are
    // returned so the caller can send them once the collider is gone.
    struct Event;
    std::vector<Event> Leaving(const ColliderRec& rec);
    void Send(std::vector<Event>& events);
    // Ends every pair without any call (the world is going away).
    void Clear() { touching_.clear(); }
    size_t touchingCount() const { return touching_.size(); }

    struct Key {
        uint64_t a = 0, b = 0;  // join numbers, a < b
        auto operator<=>(const Key&) const = default;
    };
    struct Side {
        Ref<Collider> collider;
        Ref<GameObject> bodyObject;  // the body's object when it is another object
    };
    struct Pair {
        Side a, b;
        bool trigger = false;
        bool sentA = false, sentB = false;  // enter delivered to that side
    };
    struct Event {
        Key key;
        bool enter = false;
        Pair pair;
        // Seen from side a; side b gets the mirror image.
        Vector3 relativeVelocity;
        Vector3 impulse;
        std::vector<ContactPoint> points;  // thisCollider/otherCollider filled on delivery
    };

private:
    struct Gathered {
        Pair pair;
        Vector3 relativeVelocity;
        Vector3 impulse;
        std::vector<ContactPoint> points;
    };
    Side SideOf(const ColliderRec& rec) const;
    Vector3 VelocityAt(const ColliderRec& rec, const Vector3& point) const;
    void Deliver(const Event& event, bool toA);

    WorldImpl& world_;
    std::map<Key, Pair> touching_;
};

}  // namespace engine::physics_internal
