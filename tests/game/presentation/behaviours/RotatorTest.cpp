#include "game/presentation/behaviours/Rotator.h"

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "support/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;

class RotatorTest : public coretest::CoreFixture {
protected:
    game::Rotator* Make(engine::AnimationCurve curve, float speed, Quaternion start) {
        eng();  // made on first use
        GameObject* g = GameObject::Create("Target");
        g->transform().SetRotation(start);
        auto* r = g->AddComponent<game::Rotator>();
        r->curve = std::move(curve);
        r->speed = speed;
        return r;
    }
    // Degrees between the object's rotation and a level heading of `yaw`.
    static float OffBy(const game::Rotator* r, float yaw) {
        return Quaternion::Angle(r->transform().rotation(), Quaternion::Euler(0, yaw, 0));
    }
};

// The step is curve(t) × speed degrees per frame, whatever the frame time.
TEST_F(RotatorTest, TurnsByTheCurveTimesTheSpeedEachFrameAndStaysLevel) {
    auto* r = Make(engine::AnimationCurve::Constant(1.5f), 2, Quaternion::Euler(20, 30, 10));
    RunMarked(1, 1.0f / 60.0f);
    EXPECT_LT(OffBy(r, 33), 0.01f);  // tilt and roll are gone after the first frame
    RunMarked(9, 0.05f);
    EXPECT_LT(OffBy(r, 60), 0.01f);
}

// The curve is read at the seconds the rotator has been running.
TEST_F(RotatorTest, TheCurveShapesTheSpinOverTime) {
    auto* r = Make(engine::AnimationCurve::Linear(0, 0, 1, 1), 8, Quaternion::Identity());
    struct Case {
        float yaw;  // after each quarter-second frame: steps of 2, 4, 6, 8, then 8 held
    } cases[] = {{2}, {6}, {12}, {20}, {28}, {36}};
    for (const auto& c : cases) {
        RunMarked(1, 0.25f);
        EXPECT_LT(OffBy(r, c.yaw), 0.01f) << c.yaw;
    }
    // Off, it neither turns nor counts time.
    r->SetEnabled(false);
    RunMarked(4, 0.25f);
    r->SetEnabled(true);
    RunMarked(1, 0.25f);
    EXPECT_LT(OffBy(r, 44), 0.01f);
}

TEST_F(RotatorTest, CurveAndSpeedComeFromSceneDataAndCopies) {
    WriteScene("Spin", R"({"objects": [
      {"name": "Sign", "components": [{"type": "Rotator", "fields": {
        "curve": {"keys": [[0, 1], [1, 3]], "postWrap": "Loop"}, "speed": 0.5}}]}]})");
    WriteBuildList({"Spin"});
    Load("Spin");
    auto* r = GameObject::Find("Sign")->GetComponent<game::Rotator>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->speed, 0.5f);
    EXPECT_FLOAT_EQ(r->curve.Evaluate(1.5f), 2);  // looped back to the middle
    GameObject* copy = engine::Instantiate(*r->gameObject(), nullptr);
    auto* c = copy->GetComponent<game::Rotator>();
    EXPECT_EQ(c->speed, 0.5f);
    EXPECT_EQ(c->curve.postWrap, engine::AnimationCurve::Wrap::Loop);
    EXPECT_FLOAT_EQ(c->curve.Evaluate(1.5f), 2);
}

}  // namespace
