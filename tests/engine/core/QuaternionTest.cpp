/*
 * Checks rotations built from Euler angles in degrees, look directions and axis-angle pairs
 * against turned vectors and against each other. The parameterised suites run one check over a
 * list of values; the plain tests build the same rotation in two ways. Rotations are mostly
 * compared by the angle between them, since q and -q are the same rotation although their
 * components differ.
 */
#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

// Brings an angle into the 0 to 360 range that EulerAngles uses. fmod keeps the sign of its
// argument, so -30 stays -30 and needs the added turn to become 330.
float Wrapped(float deg) {
    float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// Each parameter holds Euler angles in degrees: pitch in x, yaw in y and roll in z.
class QuaternionEuler : public ::testing::TestWithParam<Vector3> {};

TEST_P(QuaternionEuler, RoundTripsThroughEulerAngles) {
    const Vector3 e = GetParam();
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.EulerAngles();
    for (float v : {back.x, back.y, back.z}) {
        EXPECT_GE(v, 0.0f);
        // A full turn has to be reported as 0, so rounding up to exactly 360 fails.
        EXPECT_LT(v, 360.0f);
    }
    // Always the same rotation...
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.05f)
        << back.x << " " << back.y << " " << back.z;
    // ...and the same angles away from straight up or down.
    if (std::fabs(e.x) < 89.0f) {
        // Only the input needs wrapping, as the result was just checked to be in range: a yaw of
        // -90 is expected back as 270.
        EXPECT_NEAR(back.x, Wrapped(e.x), 1e-2f);
        EXPECT_NEAR(back.y, Wrapped(e.y), 1e-2f);
        EXPECT_NEAR(back.z, Wrapped(e.z), 1e-2f);
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so the rotation fixes only their
// combination. (90, 30, 40) may therefore come back split differently and is held to the same
// rotation only, while (-85, 10, 100) is just far enough from vertical to need its own angles
// back.
INSTANTIATE_TEST_SUITE_P(Quaternion, QuaternionEuler,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(30, 0, 0), Vector3(0, 45, 0),
                                           Vector3(0, 0, 60), Vector3(10, 20, 30),
                                           Vector3(-30, 200, 15), Vector3(45, -90, -45),
                                           Vector3(80, 170, 350), Vector3(-85, 10, 100),
                                           Vector3(90, 30, 0), Vector3(90, 30, 40),
                                           Vector3(-90, 0, 70), Vector3(0, 359.5f, 0)));

TEST(QuaternionTest, EulerAppliesRollThenPitchThenYaw) {
    const Vector3 e(20, 50, 70);
    // In a product the rightmost factor acts on a vector first, so the roll stands last although
    // it is applied first.
    Quaternion composed =
        Quaternion::Euler(0, e.y, 0) * Quaternion::Euler(e.x, 0, 0) * Quaternion::Euler(0, 0, e.z);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), composed), 1e-3f);
}

// Rotating input by euler must give expected; the inverse rotation must lead back.
struct Turn {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class QuaternionRotates : public ::testing::TestWithParam<Turn> {};

TEST_P(QuaternionRotates, VectorsTheWayTheSceneAxesSay) {
    const Turn t = GetParam();
    ExpectNear(Quaternion::Euler(t.euler) * t.input, t.expected);
    // And back again.
    ExpectNear(Quaternion::Euler(t.euler).Inverse() * t.expected, t.input);
}

// y up, z forward, x right: yaw right turns forward to the right, pitch down
// turns it to the ground, roll turns right to up.
INSTANTIATE_TEST_SUITE_P(Quaternion, QuaternionRotates,
                         ::testing::Values(Turn{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           Turn{{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
                                           Turn{{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
                                           Turn{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           Turn{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           Turn{{0, 90, 0}, {0, 1, 0}, {0, 1, 0}},
                                           Turn{{0, 0, 0}, {3, -2, 5}, {3, -2, 5}},
                                           Turn{{0, 90, 0}, {2, 0, 0}, {0, 0, -2}}));

// Each parameter is a direction to look along, which need not be unit length.
class QuaternionLook : public ::testing::TestWithParam<Vector3> {};

TEST_P(QuaternionLook, LookRotationPointsForwardAndKeepsUpUp) {
    const Vector3 f = GetParam();
    Quaternion q = Quaternion::LookRotation(f);
    // A rotation keeps lengths, so turning the unit forward vector can only give the normalized
    // direction.
    ExpectNear(q * Vector3::Forward(), f.Normalized());
    const Vector3 up = q * Vector3::Up();
    const Vector3 right = q * Vector3::Right();
    EXPECT_NEAR(up.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(up, f.Normalized()), 0.0f, 1e-4f);
    // Looking straight up or down leaves no horizontal line to level against, so the roll is not
    // checked there. (0.001, 1, 0) normalizes to a y of about 0.9999995 and is exempt too, but its
    // axes must still be unit length and perpendicular.
    if (std::fabs(f.Normalized().y) < 0.99f) {
        EXPECT_NEAR(right.y, 0.0f, 1e-4f);  // no roll
        EXPECT_GT(up.y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Quaternion, QuaternionLook,
                         ::testing::Values(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 0, -1),
                                           Vector3(-1, 0, 0), Vector3(1, 1, 1),
                                           Vector3(3, -4, 0.5f), Vector3(0, 1, 0),
                                           Vector3(0, -1, 0), Vector3(0.001f, 1, 0)));

TEST(QuaternionTest, LookRotationMatchesEuler) {
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)),
              1e-3f);
    // The direction drops as much as it goes forward, 45 degrees below the horizon, and positive
    // pitch looks down.
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)),
              1e-3f);
    // Nothing to look along: no turn.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
}

TEST(QuaternionTest, AngleSlerpAndAxisAngle) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f,
                1e-3f);
    // q and -q are the same rotation.
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 0.05f);
    // Half of the way from no turn to a yaw of 90 must be a yaw of 45.
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_LT(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 1e-3f);
    EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(90, {0, 1, 0}), Quaternion::Euler(0, 90, 0)),
              1e-3f);
    // The axis need not be unit length.
    EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(30, {0, 0, 5}), Quaternion::Euler(0, 0, 30)),
              1e-3f);
}

}  // namespace
}  // namespace engine
