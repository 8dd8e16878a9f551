/*
 * Checks the matrices used for drawing: object placement and its inverse, the camera's view, and
 * both projections. Most results are compared component by component within 1e-4, since float
 * products and inverses are not exact.
 */
#include "engine/render/Matrix4x4.h"

#include <gtest/gtest.h>

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(RenderMatrix4x4Test, TrsAgreesWithTheQuaternionAndInverts) {
    Quaternion q = Quaternion::Euler(20, 75, -10);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 0.5f, 1});
    Vector3 p{0.3f, -1, 2};
    // Fixes the order as scale, rotate, move: (0.3, -1, 2) scaled by (2, 0.5, 1) is (0.6, -0.5,
    // 2), which q then turns and (1, 2, 3) shifts.
    ExpectNear(m.MultiplyPoint3x4(p), Vector3{1, 2, 3} + q * Vector3{0.6f, -0.5f, 2});
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectNear((m * m.Inverse()).MultiplyPoint3x4(p), p);
}

TEST(RenderMatrix4x4Test, ViewMovesTheWorldIntoTheCamerasFrame) {
    Matrix4x4 v = Matrix4x4::View({0, 2, -10}, Quaternion::Euler(0, 90, 0));
    // Facing +x: a point 5 m along +x from the camera is 5 m straight ahead.
    ExpectNear(v.MultiplyPoint3x4({5, 2, -10}), {0, 0, 5});
}

TEST(RenderMatrix4x4Test, PerspectiveMapsTheClipPlanesToTheDepthRange) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.5f, 100);
    // Depth runs from -1 at the near plane to 1 at the far one.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4f);
    Matrix4x4 o = Matrix4x4::Orthographic(-1, 1, -2, 2, 0, 10);
    // (1, 2, 10) is the right, top, far corner of the box, so each component comes out as 1.
    ExpectNear(o.MultiplyPoint({1, 2, 10}), {1, 1, 1});
}

}  // namespace
