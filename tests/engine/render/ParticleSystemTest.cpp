/*
 * Checks when a particle system emits, how many particles it holds and that its effects repeat.
 * Make returns a system with fixed numbers (100 a second, a life of one second), so that counts
 * can be worked out by hand, and Seconds runs the engine to let time pass. Tests that change
 * settings before the start pass false for playOnAwake and then call Play or Emit themselves.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "support/CoreFixture.h"

namespace {

using engine::ParticleSystem;

class RenderParticleSystemTest : public coretest::CoreFixture {
protected:
    ParticleSystem* Make(const char* name, bool playOnAwake = true) {
        eng();
        engine::GameObject* go = engine::GameObject::Create(name);
        // Kept inactive until all settings are in, because activation is what starts a system with
        // playOnAwake; otherwise it could start with the defaults.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->emissionRate = 100;
        ps->startLifetime = {1, 1};
        ps->maxParticles = 1000;
        engine::QualitySettings::SetQualityLevel(3);  // the full count
        go->SetActive(true);
        return ps;
    }
    void Seconds(float s) { eng().RunFor(s, 0.02f); }
};

TEST_F(RenderParticleSystemTest, PlayEmitsAtItsRateAndStopLetsParticlesFinish) {
    ParticleSystem* ps = Make("Smoke");
    EXPECT_TRUE(ps->isPlaying());
    Seconds(0.5f);
    // Half a second at 100 a second gives 50, and none has reached the end of its one-second life
    // yet.
    EXPECT_NEAR(ps->particleCount(), 50, 2);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    Seconds(0.5f);
    EXPECT_GT(ps->particleCount(), 0) << "living particles finish their lives";
    // Now 1.1 s have passed since Stop, longer than one life, so even the last particle emitted is
    // gone. isEmitting went false at once, isPlaying only when the system ran empty.
    Seconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Seconds(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->StopAndClear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticleSystemTest, AOneShotStopsEmittingAfterItsDurationAndALoopGoesOn) {
    ParticleSystem* once = Make("Sparks", false);
    once->loop = false;
    once->duration = 0.3f;
    once->burstCount = 20;
    once->Play();
    // Checked before any time has run, so these 20 come from Play itself and not from the emission
    // rate.
    EXPECT_EQ(once->particleCount(), 20) << "the burst comes at once";
    Seconds(0.5f);
    EXPECT_FALSE(once->isEmitting());
    ParticleSystem* loop = Make("Rain");
    loop->duration = 0.3f;
    // More than six times the duration, so a system that did not loop would long have stopped.
    Seconds(2.0f);
    EXPECT_TRUE(loop->isEmitting());
}

TEST_F(RenderParticleSystemTest, PrewarmStartsFullAndStartColourIsUsed) {
    ParticleSystem* ps = Make("Snow", false);
    ps->prewarm = true;
    ps->duration = 2;
    ps->startColor = {0.2f, 0.4f, 0.6f, 1};
    ps->Play();
    EXPECT_NEAR(ps->particleCount(), 100, 3) << "a second-long life at 100 a second";
    for (const auto& p : ps->particles()) EXPECT_FLOAT_EQ(p.color.b, 0.6f);
    // The particles already there have red 0.2 and green 0.4, so the tests for exactly 1 below
    // count only those of the next Emit.
    ps->colorChoices = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    ps->Emit(50);
    int red = 0, green = 0;
    for (const auto& p : ps->particles()) {
        red += p.color.r == 1.0f;
        green += p.color.g == 1.0f;
    }
    // The 50 new ones are shared out at random between two colours; more than 5 of each leaves
    // wide room for chance.
    EXPECT_GT(red, 5);
    EXPECT_GT(green, 5);
}

TEST_F(RenderParticleSystemTest, QualityCapsTheCountAndNothingTouchesTheGameRandomSource) {
    ParticleSystem* ps = Make("Confetti", false);
    eng().random().Seed(42);
    uint32_t before = eng().random().NextU32();
    // Seeding again rewinds the sequence, so the next number must equal the one just taken unless
    // the effect draws from this source in between.
    eng().random().Seed(42);
    engine::QualitySettings::SetQualityLevel(1);
    ps->Emit(2000);
    EXPECT_EQ(ps->particleCount(), ps->effectiveMaxParticles());
    // Level 1 lowers the limit from the 1000 set in Make to 300, and the 2000 asked for stop
    // there.
    EXPECT_EQ(ps->effectiveMaxParticles(), 300);
    EXPECT_EQ(eng().random().NextU32(), before)
        << "effects must not change the game's random sequence";
}

TEST_F(RenderParticleSystemTest, TheSameSystemPlaysTheSameWayEveryRun) {
    auto run = [&](const char* name) {
        ParticleSystem* ps = Make(name);
        ps->spread = 40;
        ps->startSpeed = {2, 6};
        Seconds(0.4f);
        std::vector<float> xs;
        for (const auto& p : ps->particles()) xs.push_back(p.position.x);
        // Switches the first system off before the second run starts; the positions were copied
        // out before, since deactivating clears the particles.
        ps->gameObject()->SetActive(false);
        return xs;
    };
    auto a = run("Fountain");
    auto b = run("Fountain");
    // Exact float equality is meant: the same settings, name and steps must give the same
    // positions.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.empty());
}

TEST_F(RenderParticleSystemTest, DeactivatingClearsAndReactivatingReplays) {
    ParticleSystem* ps = Make("Coin");
    Seconds(0.2f);
    ps->gameObject()->SetActive(false);
    // Cleared at once, without running time, unlike Stop, which lets living particles finish.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
