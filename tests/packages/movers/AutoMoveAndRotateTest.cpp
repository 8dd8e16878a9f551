/*
 * Checks constant movement and rotation by running a known number of fixed-length frames and
 * comparing the result with rate times time. One test moves an object turned away from the world's
 * axes, so that the two move spaces give different answers. The other turns a single object
 * through successive settings, so each expected angle builds on the one before.
 */
#include "packages/movers/AutoMoveAndRotate.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using packages::AutoMoveAndRotate;

namespace {

TEST(AutoMoveAndRotateTest, MovesAndTurnsInItsOwnAxesOrTheWorlds) {
    testing_support::TempDir dir;
    engine::Engine eng({dir.path(), dir.path() / "data"});
    struct Case {
        const char* name;
        AutoMoveAndRotate::Space moveSpace;
        Vector3 want;
    };
    // Facing +x: its own forward is the world's +x.
    const Case cases[] = {{"Self", AutoMoveAndRotate::Space::Self, {2, 0, 0}},
                          {"World", AutoMoveAndRotate::Space::World, {0, 0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create(c.name);
        o->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        auto* m = o->AddComponent<AutoMoveAndRotate>();
        m->moveUnitsPerSecond = {0, 0, 1};
        m->moveSpace = c.moveSpace;
        // 100 frames of 0.02 s are 2 s, so 1 unit a second gives 2 units.
        eng.RunFrames(100, 0.02f);
        EXPECT_LT(Vector3::Distance(o->transform().position(), c.want), 1e-3f);
    }
}

TEST(AutoMoveAndRotateTest, SpinsAtItsRateAndIgnoresTheTimeScaleWhenAsked) {
    testing_support::TempDir dir;
    engine::Engine eng({dir.path(), dir.path() / "data"});
    GameObject* wheel = GameObject::Create("Wheel");
    auto* spin = wheel->AddComponent<AutoMoveAndRotate>();
    spin->rotateDegreesPerSecond = {0, 45, 0};
    // One second at 45 degrees a second.
    eng.RunFrames(50, 0.02f);
    EXPECT_NEAR(wheel->transform().eulerAngles().y, 45.0f, 0.01f);
    engine::Time::SetTimeScale(0);
    eng.RunFrames(50, 0.02f);
    EXPECT_NEAR(wheel->transform().eulerAngles().y, 45.0f, 0.01f);
    spin->ignoreTimescale = true;
    // The object is only ever turned about y, where its own axis and the world's agree, so the
    // change of space leaves the expected 45 further degrees as they are.
    spin->rotateSpace = AutoMoveAndRotate::Space::World;
    eng.RunFrames(50, 0.02f);
    EXPECT_NEAR(wheel->transform().eulerAngles().y, 90.0f, 0.01f);
    // Real time still drives it here, so only being disabled can hold it at 90.
    spin->SetEnabled(false);
    eng.RunFrames(50, 0.02f);
    EXPECT_NEAR(wheel->transform().eulerAngles().y, 90.0f, 0.01f);
}

}  // namespace
