#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

class RenderRegistry;

enum class ParticleShape { Point, Box, Sphere, Cone };
enum class ParticleRenderMode { Billboard, Stretched };

// Simple particle effects (rain, snow, smoke, sparks, water, confetti,
// sparkles) simulated on the CPU in the frame's Update on game time, with
// the system's own random numbers, so effects never change the game's random
// sequence and run the same with or without a window. Ranges are [min, max].
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;  // world space, or local with worldSpace false
        Vector3 velocity;
        float age = 0, lifetime = 1, size = 0.1f, angle = 0, spin = 0;
        Color color;
    };

    ~ParticleSystem() override;

    float duration = 5.0f;
    bool loop = true;
    bool prewarm = false;
    bool playOnAwake = true;
    Vector2 startLifetime{2, 2};
    Vector2 startSpeed{5, 5};
    Vector2 startSize{0.2f, 0.2f};
    Color startColor = Color::White();
    std::vector<Color> colorChoices;  // when set, each particle takes one of these
    float endSize = 1.0f;             // size at the end of life, as a share of the start size
    bool fadeOut = true;              // alpha falls to 0 over the last third of life
    float gravityModifier = 0;
    float drag = 0;  // share of speed lost per second
    float emissionRate = 10;
    int burstCount = 0;  // emitted at the start of every cycle
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Point;
    Vector3 shapeSize{1, 1, 1};  // box extents; x is the radius for sphere and cone
    Vector3 direction{0, 1, 0};  // local start direction
    float spread = 0;            // degrees off `direction`
    Vector2 spinSpeed{0, 0};     // degrees per second
    bool worldSpace = true;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 0.05f;  // stretched: metres of streak per m/s of speed
    MaterialRef material;
    int seed = 0;  // 0: taken from the object's name

    void Play();
    // Stops emitting; living particles finish their lives.
    void Stop();
    void StopAndClear();
    void Clear();
    // Advances by `seconds` at once (in small steps), for prewarming and tests.
    void Simulate(float seconds);
    // Emits `count` particles now.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The maximum after the quality level's particle share.
    int effectiveMaxParticles() const;
    float time() const { return time_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float dt);
    float Rand01();
    float RandRange(const Vector2& r) { return r.x + (r.y - r.x) * Rand01(); }
    void SpawnOne();

    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, emitDebt_ = 0;
    uint32_t rng_ = 0;
    RenderRegistry* registry_ = nullptr;
};

template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* Name = "particle shape";
    static constexpr EnumName<ParticleShape> names[] = {{ParticleShape::Point, "Point"},
                                                        {ParticleShape::Box, "Box"},
                                                        {ParticleShape::Sphere, "Sphere"},
                                                        {ParticleShape::Cone, "Cone"}};
};
template <>
struct EnumNames<ParticleRenderMode> {
    static constexpr const char* Name = "particle render mode";
    static constexpr EnumName<ParticleRenderMode> names[] = {
        {ParticleRenderMode::Billboard, "Billboard"}, {ParticleRenderMode::Stretched, "Stretched"}};
};

}  // namespace engine
