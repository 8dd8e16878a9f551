/*
 * Turns Bullet's contact points into enter and exit calls on components. After a step, AfterStep
 * gathers the touching collider pairs, compares them with touching_, the pairs known so far, and
 * passes the differences through Send to Deliver, exits first. Leaving takes one collider's pairs
 * out of touching_ and returns their exit events for its caller to send. Game code runs inside
 * Deliver and may change touching_ through Leaving, so touching_ is updated before any call goes
 * out and looked up afresh around each enter.
 */
#include "engine/physics/internal/ContactTracker.h"

#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ContactCalls.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {
namespace {

// Asked right before each call, so a component that an earlier call switched off, or whose object
// is queued for destruction, hears nothing more.
bool Deliverable(const Component& c) {
    const GameObject* o = c.gameObject();
    return c.isActiveAndEnabled() && o->activeInHierarchy() && !o->IsDestroyQueued();
}

const Actor* ActorOf(const btCollisionObject* o) {
    return o ? static_cast<const Actor*>(o->getUserPointer()) : nullptr;
}

}  // namespace

ContactTracker::Side ContactTracker::SideOf(const ColliderRec& rec) const {
    Side s;
    s.collider = rec.comp;
    if (rec.owner && rec.owner->comp) {
        GameObject* bodyObject = rec.owner->comp->gameObject();
        // Left empty when the body sits on the collider's own object, which would otherwise be
        // called twice. The side is stored with the pair at the enter, so the exit goes to the
        // same body object even if the collider has changed bodies since.
        if (bodyObject != rec.comp->gameObject()) s.bodyObject = bodyObject;
    }
    return s;
}

Vector3 ContactTracker::VelocityAt(const ColliderRec& rec, const Vector3& point) const {
    if (rec.isCharacter) return static_cast<const CharacterController*>(rec.comp)->velocity();
    const BodyRec* b = rec.owner;
    if (!b || !b->body) return {};
    // Linear velocity plus turn rate cross lever arm, from the values kept in the record, because
    // the solver has already changed the Bullet body's own velocity by now. Turning at 2 rad/s
    // about y, a point 3 m out along x adds -6 m/s along z.
    btVector3 v = b->preLinear + b->preAngular.cross(ToBt(point) - b->preCom);
    return FromBt(v);
}

void ContactTracker::AfterStep() {
    // The map is ordered by key, which gives the events below a fixed order.
    std::map<Key, Gathered> now;
    btCollisionDispatcher& d = world_.dispatcher();
    for (int m = 0; m < d.getNumManifolds(); ++m) {
        btPersistentManifold* manifold = d.getManifoldByIndexInternal(m);
        int n = manifold->getNumContacts();
        // Bullet keeps a manifold while only the bounding boxes overlap; without points the pair
        // is not touching.
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (!ActorOf(o0) || !ActorOf(o1)) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            ColliderRec* c0 = world_.ColliderRecOf(o0, pt.m_index0);
            ColliderRec* c1 = world_.ColliderRecOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->comp || !c1->comp) continue;
            // The lower serial is always side a, so a pair has one key whichever body Bullet lists
            // first: serials 7 and 3 give {3, 7} with the second body as a.
            bool firstIsA = c0->serial < c1->serial;
            ColliderRec* a = firstIsA ? c0 : c1;
            ColliderRec* b = firstIsA ? c1 : c0;
            Key key{a->serial, b->serial};
            // Several manifolds or points can belong to one collider pair; they all add to the
            // same entry, and the sides are filled in only once.
            auto [it, fresh] = now.try_emplace(key);
            Gathered& g = it->second;
            if (fresh) {
                g.pair.a = SideOf(*a);
                g.pair.b = SideOf(*b);
                g.pair.trigger = a->trigger || b->trigger;
            }
            if (g.pair.trigger) continue;  // triggers need no contact details
            // Bullet's normal points from body 1 to body 0; ours towards side a.
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (firstIsA ? 1.0f : -1.0f);
            Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Taken at the first point only, as b's velocity seen from a: when a stands still and
            // b falls at 5 m/s, it is -5 along y.
            if (g.points.empty())
                g.relativeVelocity = VelocityAt(*b, point) - VelocityAt(*a, point);
            // Summed over all points; as the normal points towards a, this is the push that side a
            // received. Four points of 2.5 N·s with the same normal give 10.
            g.impulse += normal * pt.getAppliedImpulse();
            ContactPoint cp;
            cp.point = point;
            cp.normal = normal;
            cp.separation = pt.getDistance();
            g.points.push_back(cp);
        }
    }

    std::vector<Event> events;
    for (auto it = touching_.begin(); it != touching_.end();) {
        auto found = now.find(it->first);
        // A pair that switched between solid and trigger while touching counts as ended and begun
        // again: it is erased here and added by the next loop, so an exit of the old kind is
        // followed by an enter of the new kind.
        if (found != now.end() && found->second.pair.trigger == it->second.trigger) {
            ++it;
            continue;
        }
        Event e;
        e.key = it->first;
        e.pair = it->second;
        events.push_back(std::move(e));
        it = touching_.erase(it);
    }
    for (auto& [key, g] : now) {
        if (touching_.count(key)) continue;
        touching_.emplace(key, g.pair);
        Event e;
        e.key = key;
        e.enter = true;
        e.pair = g.pair;
        e.relativeVelocity = g.relativeVelocity;
        e.impulse = g.impulse;
        e.points = std::move(g.points);
        events.push_back(std::move(e));
    }
    Send(events);
}

std::vector<ContactTracker::Event> ContactTracker::Leaving(const ColliderRec& rec) {
    std::vector<Event> exits;
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->first.a != rec.serial && it->first.b != rec.serial) {
            ++it;
            continue;
        }
        Event e;
        e.key = it->first;
        e.pair = it->second;
        exits.push_back(std::move(e));
        // Erased before the exits are sent, so the next AfterStep does not report the same end
        // again. The copied pair carries sentA and sentB, which tell Send who is owed an exit.
        it = touching_.erase(it);
    }
    return exits;
}

void ContactTracker::Send(std::vector<Event>& events) {
    for (Event& e : events) {
        if (!e.enter) {
            // Only a side that heard the enter hears the exit.
            if (e.pair.sentA) Deliver(e, true);
            if (e.pair.sentB) Deliver(e, false);
            continue;
        }
        // A call before this one may have ended the pair already: then nobody hears it.
        auto it = touching_.find(e.key);
        if (it == touching_.end()) continue;
        // Set before the call: if side a's code ends the pair from inside it, Leaving copies the
        // flag and a gets its exit, while b, still unmarked, does not.
        it->second.sentA = true;
        Deliver(e, true);
        // Side a's call may end the pair (a trigger switching itself off);
        // side b still hears the contact that happened, then its end.
        it = touching_.find(e.key);
        // Side a's call may have erased the entry and made the old iterator invalid, hence the
        // second lookup.
        if (it != touching_.end()) {
            it->second.sentB = true;
            Deliver(e, false);
            continue;
        }
        Deliver(e, false);
        // The exit sent from inside a's call skipped b, so b gets its own here. The event is an
        // exit by default.
        Event end;
        end.key = e.key;
        end.pair = e.pair;
        Deliver(end, false);
    }
}

void ContactTracker::Deliver(const Event& e, bool toA) {
    const Side& self = toA ? e.pair.a : e.pair.b;
    const Side& other = toA ? e.pair.b : e.pair.a;
    Collider* selfCollider = self.collider.Get();
    Collider* otherCollider = other.collider.Get();
    // If either collider is already gone, neither enter nor exit is delivered.
    if (!selfCollider || !otherCollider) return;

    Collision collision;
    if (!e.pair.trigger) {
        collision.gameObject = otherCollider->gameObject();
        collision.collider = otherCollider;
        collision.rigidbody = otherCollider->attachedRigidbody();
        // Events are stored from side a's view. For b the velocity, impulse and normals are
        // negated, so a normal (0, 1, 0) towards a becomes (0, -1, 0) towards b.
        float sign = toA ? 1.0f : -1.0f;
        if (e.enter) {
            collision.relativeVelocity = e.relativeVelocity * sign;
            collision.impulse = e.impulse * sign;
            collision.contacts = e.points;
            for (ContactPoint& p : collision.contacts) {
                p.normal = p.normal * sign;
                p.thisCollider = selfCollider;
                p.otherCollider = otherCollider;
            }
        } else {
            // Exit events carry no gathered details, so the relative velocity is worked out from
            // the bodies' current velocities, other minus own, with zero for a side without a
            // body. Contacts and impulse keep their defaults.
            Rigidbody* mine = selfCollider->attachedRigidbody();
            Vector3 vo = collision.rigidbody ? collision.rigidbody->velocity() : Vector3{};
            Vector3 vs = mine ? mine->velocity() : Vector3{};
            collision.relativeVelocity = vo - vs;
        }
    }

    std::vector<Ref<GameObject>> targets{selfCollider->gameObject()};
    if (GameObject* bo = self.bodyObject.Get())
        if (bo != selfCollider->gameObject()) targets.push_back(bo);
    for (const Ref<GameObject>& target : targets) {
        GameObject* obj = target.Get();
        if (!obj) continue;
        // The calls may add, remove or destroy components, so the loop runs over a copy of
        // references, not the live list. Components added by a call are not called for this event.
        std::vector<Ref<Component>> comps;
        for (const auto& c : obj->Components()) comps.push_back(c.get());
        for (const Ref<Component>& ref : comps) {
            Component* c = ref.Get();
            if (!c || !Deliverable(*c)) continue;
            // An earlier call may have destroyed the other collider. The rest of the calls are
            // then dropped, since collision holds plain pointers to it.
            Collider* oc = other.collider.Get();
            if (!oc) return;
            if (e.pair.trigger) {
                if (e.enter)
                    ContactCalls::TriggerEnter(*c, *oc);
                else
                    ContactCalls::TriggerExit(*c, *oc);
            } else {
                if (e.enter)
                    ContactCalls::CollisionEnter(*c, collision);
                else
                    ContactCalls::CollisionExit(*c, collision);
            }
        }
    }
}

}  // namespace engine::physics_internal
