#include "engine/physics/ConfigurableJoint.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A lead box pulled along by code and a box hitched 1 m behind it: the
// hitch point sits at the back of the lead (z = -1.5 in its own space) and
// at the front of the towed box (z = +1.5 in its own).
class JointTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        Ground(1000);
        lead_ = Box("Lead", {0, 0.5f, 0}, {2, 1, 3}, 2000);
        towed_ = Box("Towed", {0, 0.5f, -4}, {2, 1, 3}, 800);
        towed_->GetComponent<engine::BoxCollider>()->SetFriction(0.1f);
        joint_ = towed_->AddComponent<engine::ConfigurableJoint>();
        joint_->connectedBody = lead_->GetComponent<engine::Rigidbody>();
        joint_->anchor = {0, 0, 1.5f};
        joint_->connectedAnchor = {0, 0, -1.5f};
    }
    float HitchGap() const {
        Vector3 a = towed_->transform().TransformPoint(joint_->anchor);
        Vector3 b = lead_->transform().TransformPoint(joint_->connectedAnchor);
        return Vector3::Distance(a, b);
    }
    // Drives the lead for `steps` physics steps at `speed` m/s along its heading,
    // turning by `turn` degrees per second.
    void Pull(int steps, float speed, float turn = 0) {
        auto* rb = lead_->GetComponent<engine::Rigidbody>();
        for (int k = 0; k < steps; ++k) {
            Vector3 v = lead_->transform().forward() * speed;
            rb->SetVelocity({v.x, rb->velocity().y, v.z});
            rb->SetAngularVelocity({0, turn * 3.14159265f / 180.0f, 0});
            Steps(1);
        }
    }

    engine::GameObject *lead_ = nullptr, *towed_ = nullptr;
    engine::ConfigurableJoint* joint_ = nullptr;
};

TEST_F(JointTest, TheHitchPullsTheTowedBodyToItAndKeepsItFollowing) {
    Steps(50);  // the 1 m gap closes
    EXPECT_TRUE(joint_->IsActive());
    EXPECT_LT(HitchGap(), 0.05f);

    Pull(250, 6);  // five seconds at 6 m/s
    EXPECT_GT(towed_->transform().position().z, 25.0f);
    EXPECT_LT(HitchGap(), 0.05f);
    EXPECT_NEAR(towed_->transform().position().x, 0.0f, 0.05f);
}

TEST_F(JointTest, TheTowedBodyFollowsTheLeadRoundATurn) {
    Steps(50);
    Pull(300, 5, 30);  // 180 degrees round in six seconds
    EXPECT_LT(HitchGap(), 0.1f);
    // Both now head back the way they came.
    EXPECT_LT(lead_->transform().forward().z, -0.9f);
    EXPECT_LT(towed_->transform().forward().z, -0.5f);
}

TEST_F(JointTest, AJointWaitsWhileItsConnectedBodyIsOutOfTheWorld) {
    Steps(50);
    lead_->SetActive(false);
    Steps(1);
    EXPECT_FALSE(joint_->IsActive());
    lead_->SetActive(true);
    Steps(1);
    EXPECT_TRUE(joint_->IsActive());
    Pull(100, 5);
    EXPECT_LT(HitchGap(), 0.05f);
}

TEST_F(JointTest, ChangingAnAnchorRebuildsTheJoint) {
    Steps(50);
    joint_->connectedAnchor = {0, 0, -3.5f};  // a longer bar
    Steps(100);
    EXPECT_LT(HitchGap(), 0.05f);
    EXPECT_NEAR(lead_->transform().position().z - towed_->transform().position().z, 5.0f, 0.1f);
}

TEST_F(JointTest, AJointPulledHarderThanItsBreakForceBreaksForGood) {
    joint_->breakForce = 2000;  // far less than hauling 800 kg at once needs
    Steps(5);
    Pull(20, 15);
    EXPECT_FALSE(joint_->enabled());
    EXPECT_FALSE(joint_->IsActive());
    Pull(50, 15);
    EXPECT_GT(HitchGap(), 5.0f);
}

TEST_F(JointTest, AJointWithoutARigidbodyOnItsObjectSaysSoAndDoesNothing) {
    engine::LogCapture log;
    engine::GameObject* post = Make("Post", {10, 0, 0});
    auto* j = post->AddComponent<engine::ConfigurableJoint>();
    j->connectedBody = lead_->GetComponent<engine::Rigidbody>();
    Steps(2);
    EXPECT_FALSE(j->IsActive());
    EXPECT_TRUE(log.Contains("ConfigurableJoint on 'Post' needs a Rigidbody on the same object"));
}

TEST_F(JointTest, WithoutAConnectedBodyTheJointHoldsToAPointInTheWorld) {
    engine::GameObject* lamp = Box("Lamp", {20, 5, 0}, {0.5f, 0.5f, 0.5f}, 10);
    auto* j = lamp->AddComponent<engine::ConfigurableJoint>();
    j->anchor = {0, 1, 0};
    j->connectedAnchor = {20, 6, 0};  // world space: where the lamp hangs from
    lamp->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});  // set swinging
    Steps(200);
    Vector3 hook = lamp->transform().TransformPoint(j->anchor);
    EXPECT_LT(Vector3::Distance(hook, {20, 6, 0}), 0.05f);
    EXPECT_LT(lamp->transform().position().y, 5.5f);  // hangs below its hook
}

}  // namespace
