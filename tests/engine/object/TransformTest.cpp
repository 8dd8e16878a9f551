/*
 * Checks how a tree of transforms turns local poses into world poses and back, against coordinates
 * worked out by hand. The fixture builds a fresh parent and child for each test, and the parent is
 * moved, turned and scaled at once, so a mix-up in the order of those three steps shows in the
 * numbers. The tests then read the pair, write to it through world setters, or hang more objects
 * on it to check reparenting, cycles, sibling order, path lookup and the version counter.
 */
#include "engine/object/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/CoreFixture.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;

// Compares axis by axis without stopping at the first mismatch, so one failure reports each wrong
// axis by its letter.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

class TransformTest : public CoreFixture {
protected:
    // Parent at (10, 0, 0), turned 90 degrees right, scaled 2; child 1 forward of it.
    void SetUp() override {
        // This override replaces the base set-up, so it has to be called by hand, before any
        // object is made.
        CoreFixture::SetUp();
        parent = MakeRecorded("Parent", {});
        child = MakeRecorded("Child", {}, parent);
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        child->transform().SetLocalPosition({0, 0, 1});
    }
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTest, WorldPoseGoesThroughTheParents) {
    // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the
    // right turn makes it (2, 0, 0), and adding the parent's position gives (12, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    EXPECT_LT(Quaternion::Angle(child->transform().rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().right(), {0, 0, -1});
    ExpectNear(child->transform().up(), {0, 1, 0});
    GameObject* grand = MakeRecorded("Grand", {}, child);
    grand->transform().SetLocalPosition({1, 0, 0});
    grand->transform().SetLocalEulerAngles({0, 90, 0});
    // The child passes on both the turn and the scale: (1, 0, 0) doubles to (2, 0, 0), turns to
    // (0, 0, -2) and is added to the child's (12, 0, 0).
    ExpectNear(grand->transform().position(), {12, 0, -2});
    ExpectNear(grand->transform().forward(), {0, 0, -1});
    ExpectNear(grand->transform().eulerAngles(), {0, 180, 0}, 1e-2f);
}

TEST_F(TransformTest, WorldSettersInvertTheParentChain) {
    // Undoing the parent gives the local position: (4, 5, 6) less (10, 0, 0) is (-6, 5, 6), turned
    // back (-6, 5, -6), halved (-3, 2.5, -3).
    child->transform().SetPosition({4, 5, 6});
    ExpectNear(child->transform().position(), {4, 5, 6});
    Quaternion q = Quaternion::Euler(10, 20, 30);
    child->transform().SetRotation(q);
    EXPECT_LT(Quaternion::Angle(child->transform().rotation(), q), 1e-2f);
    child->transform().SetPositionAndRotation({0, 0, 0}, Quaternion::Identity());
    ExpectNear(child->transform().position(), {0, 0, 0});
    EXPECT_LT(Quaternion::Angle(child->transform().rotation(), Quaternion::Identity()), 1e-2f);
    // The world rotation is identity by now, so the child's own axes match the world's. Moving by
    // 1 and not 2 shows that the parent's scale does not stretch the step.
    child->transform().Translate({1, 0, 0});
    ExpectNear(child->transform().position(), {1, 0, 0});
}

TEST_F(TransformTest, PointsAndDirectionsRoundTrip) {
    const Vector3 local(1, 2, 3);
    Vector3 world = parent->transform().TransformPoint(local);
    ExpectNear(world, {10 + 6, 4, -2});
    ExpectNear(parent->transform().InverseTransformPoint(world), local);
    Vector3 dir = parent->transform().TransformDirection({0, 0, 1});
    // Directions take the rotation but not the scale or position, so the length stays 1.
    ExpectNear(dir, {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformDirection(dir), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    GameObject* loose = MakeRecorded("Loose", {});
    loose->transform().SetLocalPosition({1, 1, 1});
    // Without a second argument SetParent keeps the world pose, the same as passing true.
    ASSERT_TRUE(loose->transform().SetParent(parent));
    ExpectNear(loose->transform().position(), {1, 1, 1});
    ASSERT_TRUE(loose->transform().SetParent(nullptr, true));
    ExpectNear(loose->transform().position(), {1, 1, 1});

    ASSERT_TRUE(loose->transform().SetParent(parent, false));
    ExpectNear(loose->transform().localPosition(), {1, 1, 1});
    // Keeping the local pose moves the object in the world, here from (1, 1, 1) to (12, 2, -2).
    ExpectNear(loose->transform().position(), parent->transform().TransformPoint({1, 1, 1}));
    EXPECT_THAT(parent->transform().children(), ElementsAre(child, loose));
}

TEST_F(TransformTest, CyclesAreRefused) {
    EXPECT_FALSE(parent->transform().SetParent(parent));
    EXPECT_FALSE(parent->transform().SetParent(child));
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(child->transform().parent(), parent);
    // Both refusals, parenting to itself and to its own child, log one error each and leave the
    // links as they were.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(child->transform().IsChildOf(*parent));
    EXPECT_FALSE(parent->transform().IsChildOf(*child));
    EXPECT_EQ(child->transform().root(), parent);
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    GameObject* b = MakeRecorded("B", {}, parent);
    GameObject* c = MakeRecorded("C", {}, parent);
    EXPECT_EQ(parent->transform().childCount(), 3);
    EXPECT_EQ(parent->transform().GetChild(1), b);
    EXPECT_EQ(c->transform().GetSiblingIndex(), 2);
    c->transform().SetSiblingIndex(0);
    EXPECT_THAT(parent->transform().children(), ElementsAre(c, child, b));
    // An index past the end is clamped to the last place and logs nothing: the two errors counted
    // below come from the out-of-range GetChild calls.
    c->transform().SetSiblingIndex(99);
    EXPECT_THAT(parent->transform().children(), ElementsAre(child, b, c));
    EXPECT_EQ(parent->transform().GetChild(3), nullptr);
    EXPECT_EQ(parent->transform().GetChild(-1), nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2);
    GameObject* deep = MakeRecorded("Deep", {}, b);
    EXPECT_EQ(parent->transform().Find("B/Deep"), deep);
    // Path lookup skips "." and empty segments, so this names the same object as "B/Deep".
    EXPECT_EQ(parent->transform().Find("./B//Deep"), deep);
    EXPECT_EQ(parent->transform().Find("B/Nope"), nullptr);
}

TEST_F(TransformTest, VersionMovesWithEveryPoseChangeAbove) {
    const uint64_t v = child->transform().version();
    parent->transform().SetLocalPosition({0, 0, 0});
    // The child's own local pose is untouched here; its version must still rise, or a world pose
    // cached against it would go stale.
    EXPECT_GT(child->transform().version(), v);
    const uint64_t w = child->transform().version();
    child->transform().Rotate({0, 10, 0});
    EXPECT_GT(child->transform().version(), w);
    EXPECT_LT(Quaternion::Angle(child->transform().localRotation(), Quaternion::Euler(0, 10, 0)),
              1e-3f);
}

}  // namespace
}  // namespace coretest
