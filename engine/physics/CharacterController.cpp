/*
 * Moves an upright capsule through the physics world by sweeps instead of forces. Move first
 * pushes the capsule out of overlaps, then tries the motion as up, across and down, with a second,
 * lower try if the first ends on a ledge it cannot stand on. The result goes to the transform and
 * the world's record, and flags_ and velocity_ keep the outcome for the getters. SimpleMove builds
 * a fall speed on top and reads isGrounded both before and after its Move, so it depends on the
 * flags left by the previous call.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 3;

// Move and SimpleMove share this time, so a displacement made from a speed is divided by the same
// step again when velocity_ is worked out.
float FrameTime() {
    return Time::inFixedStep() ? Time::fixedDeltaTime() : Time::deltaTime();
}

btVector3 Horizontal(const btVector3& v) {
    return {v.x(), 0, v.z()};
}
}  // namespace

void CharacterController::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void CharacterController::SetRadius(float value) {
    radius_ = std::fabs(value);
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    height_ = std::fabs(value);
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = 1;
    return s;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    Transform& t = transform();
    float dt = FrameTime();
    physics_internal::ColliderRec* rec = record();
    if (rec) {
        // The record is fetched again after the sync, so nothing below relies on a pointer taken
        // before it.
        rec->world->SyncTransforms();
        rec = record();
    }
    if (!rec || rec->excluded || !rec->object) {
        // Out of the world: nothing to collide with.
        t.Translate(motion);
        velocity_ = dt > 0 ? motion / dt : Vector3{};
        flags_ = CollisionFlags::None;
        return flags_;
    }
    // A move this short changes nothing and repeats the flags of the previous one. With the
    // default of 0 even a zero motion runs in full, which refreshes the ground contact.
    if (motion.Magnitude() < minMoveDistance) return flags_;

    physics_internal::WorldImpl& world = *rec->world;
    Vector3 scale = t.lossyScale();
    float r = std::max(0.001f, radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    // Half the straight part between the caps: height 2 and radius 0.5 at scale 1 give 0.5. A
    // height below twice the radius gives 0, a ball.
    float half = std::max(0.0f, height_ * std::fabs(scale.y) * 0.5f - r);
    float skin = std::max(0.0f, skinWidth);
    // Slopes are compared by the upward part of their normal: a limit of 45 degrees gives about
    // 0.707, and a surface is walkable at or above that.
    float cosSlope =
        std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * std::numbers::pi_v<float> / 180);
    Vector3 offset = Vector3::Scale(scale, center_);
    btVector3 start = ToBt(t.position() + offset);
    btVector3 pos = start;

    // Out of anything we were pushed into since the last move.
    for (int k = 0; k < kDepenetrationIterations; ++k) {
        btVector3 push = world.CapsulePenetration(*rec, r, half, pos);
        if (push.length2() < 1e-10f) break;
        pos += push;
    }

    btVector3 m = ToBt(motion);
    btVector3 horizontal = Horizontal(m);
    float rise = std::max(0.0f, m.y()), fall = std::max(0.0f, -m.y());

    // One try at the move, lifted by `step` while crossing. Reports whether
    // it ended on something it cannot stand on while part of the lift was
    // still to give back (a ledge too high to step onto).
    struct Result {
        btVector3 pos;
        CollisionFlags flags = CollisionFlags::None;
        bool badLanding = false;
    };
    auto attempt = [&](btVector3 p, float step) {
        Result out;
        // 1. Up: the climb and any upward motion.
        float up = step + rise;
        float raised = 0;
        if (up > 0) {
            auto sw = world.SweepCapsule(*rec, r, half, p, p + btVector3(0, up, 0));
            // Stops a skin width short of the hit: a fraction of 0.5 on a lift of 0.3 with skin
            // 0.02 raises by 0.13.
            raised = sw.hit ? std::max(0.0f, sw.fraction * up - skin) : up;
            if (sw.hit && rise > 0 && raised < up) out.flags = out.flags | CollisionFlags::Above;
            p.setY(p.y() + raised);
        }
        // The climb is counted before the upward motion. With step 0.3, rise 0.1 and raised 0.35,
        // 0.3 is given back later and 0.05 stays as real ascent.
        float stepRaised = std::min(raised, step);
        // 2. Across, sliding along what is in the way.
        btVector3 remaining = horizontal;
        for (int k = 0; k < kSlideIterations && remaining.length2() > 1e-12f; ++k) {
            float len = remaining.length();
            auto sw = world.SweepCapsule(*rec, r, half, p, p + remaining);
            if (!sw.hit) {
                p += remaining;
                break;
            }
            float moved = std::max(0.0f, sw.fraction * len - skin);
            p += remaining * (moved / len);
            btVector3 left = remaining * (1.0f - moved / len);
            btVector3 n = sw.normal;
            if (n.y() < cosSlope) {
                out.flags = out.flags | CollisionFlags::Sides;
                // Walls do not lift: slide along their horizontal face.
                n = Horizontal(n);
                // A surface facing straight down has no horizontal face to slide along, so the
                // rest of the crossing is dropped.
                if (n.length2() < 1e-12f) break;
                n.normalize();
            }
            // Removes the part of the motion that runs into the surface. On a walkable 30 degree
            // slope with normal (-0.5, 0.866, 0), a remaining (1, 0, 0) becomes (0.75, 0.433, 0)
            // and climbs.
            remaining = left - n * left.dot(n);
        }
        // 3. Down: give back the climb, fall, and feel for the ground.
        float want = stepRaised + fall;
        // Reaches beyond the wanted descent, because a standing capsule hovers a skin width above
        // the floor. With nothing to descend and skin 0.02 the probe is 0.05 long and still finds
        // that floor.
        float probe = want + 2 * skin + 0.01f;
        auto sw = world.SweepCapsule(*rec, r, half, p, p - btVector3(0, probe, 0));
        if (sw.hit) {
            float descended = std::clamp(sw.fraction * probe - skin, 0.0f, want);
            p.setY(p.y() - descended);
            if (sw.normal.y() >= cosSlope) {
                out.flags = out.flags | CollisionFlags::Below;
            } else {
                if (sw.normal.y() > 0.0f) out.flags = out.flags | CollisionFlags::Sides;
                // Caught on a steep edge after sinking 0.1 of a 0.3 climb counts as bad; the small
                // margin absorbs rounding.
                out.badLanding = descended + 1e-3f < stepRaised;
            }
        } else {
            p.setY(p.y() - want);
        }
        out.pos = p;
        return out;
    };

    // Moving across always lifts a little, so the floor under us is not in the way.
    bool across = horizontal.length2() > 1e-12f;
    float least = 2 * skin + 0.001f;
    Result result = attempt(pos, across ? std::max(stepOffset, least) : 0.0f);
    // The lower try starts again from the same position, and is skipped when the first already
    // used the least lift.
    if (result.badLanding && stepOffset > least) result = attempt(pos, least);
    pos = result.pos;
    CollisionFlags flags = result.flags;

    t.SetPosition(FromBt(pos) - offset);
    world.PlaceCharacter(*rec);
    // Measured from the position before the push out of overlaps, so it shows the distance really
    // covered and not the motion asked for.
    velocity_ = dt > 0 ? FromBt(pos - start) / dt : Vector3{};
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = FrameTime();
    // Standing resets the fall, yet one step of gravity is still added below, which keeps the
    // capsule pressed to the floor. At 0.02 s and 9.81 that is about 0.004 units down.
    if (isGrounded()) fallSpeed_ = 0;
    float g = 9.81f;
    if (record()) g = std::fabs(record()->world->gravity().y());
    fallSpeed_ += g * dt;
    Move({speed.x * dt, -fallSpeed_ * dt, speed.z * dt});
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::CharacterController, "CharacterController") {
    type.Base<engine::Collider>()
        .Property("center", &engine::CharacterController::center,
                  &engine::CharacterController::SetCenter)
        .Property("radius", &engine::CharacterController::radius,
                  &engine::CharacterController::SetRadius)
        .Property("height", &engine::CharacterController::height,
                  &engine::CharacterController::SetHeight)
        .Field("slopeLimit", &engine::CharacterController::slopeLimit)
        .Field("stepOffset", &engine::CharacterController::stepOffset)
        .Field("skinWidth", &engine::CharacterController::skinWidth)
        .Field("minMoveDistance", &engine::CharacterController::minMoveDistance);
}
