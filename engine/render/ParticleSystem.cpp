/*
 * Simulates particles on the CPU: Play raises the two state flags, Step ages and moves the living
 * and then spawns what is due, and Emit fills the free room through SpawnOne. Update hands Step
 * the whole frame time, while Simulate cuts a span into steps of at most kStep. With both flags
 * set the system spawns; playing_ alone means the last particles are finishing. The random state
 * is seeded on the first draw and not reset by Play or Clear, so a replay continues the sequence.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
constexpr float kStep = 1.0f / 30.0f;
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// FNV-1a over the bytes. A result of 0 becomes 1, because Rand01 reads 0 as "not seeded yet" and
// xorshift could never leave 0.
uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h ? h : 1;
}
}  // namespace

ParticleSystem::~ParticleSystem() {
    if (registry_) RenderRegistry::Remove(registry_->particleSystems, this);
}

void ParticleSystem::OnEnable() {
    registry_ = RenderRegistry::Current();
    if (registry_) RenderRegistry::Add(registry_->particleSystems, this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (registry_) RenderRegistry::Remove(registry_->particleSystems, this);
    // Both flags must drop here, or Play would return early when the component is enabled again.
    playing_ = emitting_ = false;
    particles_.clear();
}

float ParticleSystem::Rand01() {
    if (rng_ == 0) rng_ = seed != 0 ? static_cast<uint32_t>(seed) : HashName(gameObject()->name);
    // xorshift32: small, fast and the same everywhere.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly. Both ends are included, so callers that turn the result
    // into an index must allow for 1.0.
    return static_cast<float>(rng_ >> 8) / 16777215.0f;
}

// With maxParticles 1000 and a quality factor of 0.5 the limit is 500; it does not go below 1.
int ParticleSystem::effectiveMaxParticles() const {
    float f = QualitySettings::Current().particleFactor;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(maxParticles) * f)));
}

void ParticleSystem::Play() {
    // Only a system that is still emitting ignores the call. After Stop, a new Play restarts the
    // cycle and keeps the particles still alive.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
    // Runs one full cycle ahead of time. The flags are already set above, which Step needs in
    // order to spawn.
    if (prewarm && loop) Simulate(duration);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::StopAndClear() {
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Simulate(float seconds) {
    // The small threshold drops the rounding remainder left by the subtractions. A span of 0.05 s
    // runs as one step of 1/30 s and one of about 0.017 s.
    while (seconds > 1e-6f) {
        float dt = std::min(kStep, seconds);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Update() {
    Step(Time::deltaTime());
}

void ParticleSystem::SpawnOne() {
    Particle p;
    Vector3 local;
    switch (shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Box:
            local = {(Rand01() - 0.5f) * shapeSize.x, (Rand01() - 0.5f) * shapeSize.y,
                     (Rand01() - 0.5f) * shapeSize.z};
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Cone: {
            float a = Rand01() * 2 * std::numbers::pi_v<float>;
            // The square root spreads points evenly over the disc's area; a plain random radius
            // would crowd them near the centre.
            float r = shapeSize.x * std::sqrt(Rand01());
            local =
                shape == ParticleShape::Cone
                    ? Vector3{std::cos(a) * r, 0, std::sin(a) * r}
                    : Vector3{std::cos(a) * r, (Rand01() * 2 - 1) * shapeSize.x, std::sin(a) * r};
            break;
        }
    }
    // A direction within `spread` degrees of `direction`.
    Vector3 d = direction.Normalized();
    // A zero direction has no heading to tilt from, so it falls back to straight up.
    if (d == Vector3::Zero()) d = Vector3::Up();
    if (spread > 0) {
        // The helper axis switches to Right when d is nearly vertical, since its cross product
        // with Up would shrink towards zero and give no usable side.
        Vector3 side = std::fabs(d.y) < 0.9f ? Vector3::Cross(d, Vector3::Up()).Normalized()
                                             : Vector3::Cross(d, Vector3::Right()).Normalized();
        Vector3 up = Vector3::Cross(side, d);
        // Picks the cosine evenly between cos(spread) and 1, which covers the cap evenly by area.
        // With spread 90 and a draw of 0.5 the cosine is 0.5, a tilt of 60 degrees.
        float tilt = std::acos(1 - Rand01() * (1 - std::cos(std::min(180.0f, spread) * kDeg)));
        float turn = Rand01() * 2 * std::numbers::pi_v<float>;
        d = (d * std::cos(tilt) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(tilt))
                .Normalized();
    }
    Vector3 v = d * RandRange(startSpeed);
    // In world space the transform is applied once, at birth, so moving the object later leaves
    // living particles where they are.
    if (worldSpace) {
        p.position = transform().TransformPoint(local);
        p.velocity = transform().TransformDirection(v);
    } else {
        p.position = local;
        p.velocity = v;
    }
    p.lifetime = std::max(0.01f, RandRange(startLifetime));
    p.size = RandRange(startSize);
    p.angle = Rand01() * 360.0f;
    // spinSpeed gives the amount; a coin toss gives the sense of rotation.
    p.spin = RandRange(spinSpeed) * (Rand01() < 0.5f ? -1.0f : 1.0f);
    if (!colorChoices.empty()) {
        // A draw of 1.0 would index one past the end, hence the min. With four colours, 0.6 picks
        // index 2 and 1.0 is held at 3.
        auto k = std::min(colorChoices.size() - 1,
                          static_cast<size_t>(Rand01() * static_cast<float>(colorChoices.size())));
        p.color = colorChoices[k];
    } else {
        p.color = startColor;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // The room is measured once, before spawning changes the count. It is negative if the quality
    // limit fell below the living count, and then nothing spawns.
    int room = effectiveMaxParticles() - particleCount();
    for (int k = 0; k < std::min(count, room); ++k) SpawnOne();
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    float g = -9.81f * gravityModifier * dt;
    // Clamping stops a large drag or a long step from reversing the velocity; at worst the
    // particle halts.
    float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (size_t k = 0; k < particles_.size();) {
        Particle& p = particles_[k];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. k stays
            // put because the moved particle has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y += g;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++k;
    }
    if (!playing_ || !emitting_) {
        // After emission ends, the system counts as playing until its last particle dies.
        if (playing_ && particles_.empty()) playing_ = false;
        return;
    }
    time_ += dt;
    float rate = emissionRate * QualitySettings::Current().particleFactor;
    // Carries fractions between steps. At a scaled rate of 10 and dt 0.25, 2.5 are due: 2 are
    // requested and 0.5 is kept, so the next step requests 3. Particles refused for lack of room
    // are not owed later.
    emitDebt_ += rate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
        if (loop) {
            // Keeps the overshoot so cycles do not drift: with duration 5, a time of 5.02 becomes
            // 0.02. A step spanning several cycles still gives one burst.
            time_ = std::fmod(time_, std::max(0.01f, duration));
            if (burstCount > 0) Emit(burstCount);
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace engine

using engine::ParticleSystem;

KERBSIDE_COMPONENT(ParticleSystem, "ParticleSystem") {
    type.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("prewarm", &ParticleSystem::prewarm)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorChoices", &ParticleSystem::colorChoices)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeSize", &ParticleSystem::shapeSize)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("spinSpeed", &ParticleSystem::spinSpeed)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("renderMode", &ParticleSystem::renderMode)
        .Field("lengthScale", &ParticleSystem::lengthScale)
        .Field("material", &ParticleSystem::material)
        .Field("seed", &ParticleSystem::seed)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("StopAndClear", &ParticleSystem::StopAndClear)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit);
}
