/*
 * Checks the evaluation of keyed curves and their JSON form. A key has a time, a value and two
 * optional slopes; a slope left out is worked out from the neighbouring keys so that plain keys
 * give straight lines. Times beyond the keys go through the wrap mode for that side first. Reading
 * and writing use the field codec, which needs a context object even though curves make no use of
 * it.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using engine::AnimationCurve;
using engine::FieldCodec;
using engine::FieldError;
using Wrap = AnimationCurve::Wrap;

// Curves hold no references; a codec that asks for one is at fault.
struct NoRefs : engine::LoadContext, engine::SaveContext {
    // One object serves as both load and save context, so a round trip can hand the same one to
    // Read and Write.
    engine::GameObject* ResolveObject(const nlohmann::json&) override {
        throw FieldError("no objects here");
    }
    engine::Component* ResolveComponent(const nlohmann::json&,
                                        const std::function<bool(engine::Component*)>&,
                                        const char*) override {
        throw FieldError("no components here");
    }
    nlohmann::json EncodeObject(const engine::GameObject*) override { return nullptr; }
    nlohmann::json EncodeComponent(const engine::Component*) override { return nullptr; }
};

AnimationCurve Read(const char* text) {
    NoRefs ctx;
    return FieldCodec<AnimationCurve>::Read(nlohmann::json::parse(text), ctx);
}

// The way down from 10 at time 2 to 0 at time 4 drops 5 per unit, so 3.5 gives 2.5. The peak stays
// a sharp corner.
TEST(AnimationCurveTest, PlainKeysMakeStraightLinesHeldBeyondTheEnds) {
    AnimationCurve c({{1, 0}, {2, 10}, {4, 0}});
    struct Case {
        float time, value;
    } cases[] = {{-5, 0}, {1, 0}, {1.5f, 5}, {2, 10}, {3, 5}, {3.5f, 2.5f}, {4, 0}, {9, 0}};
    for (const auto& k : cases) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << k.time;
}

TEST(AnimationCurveTest, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    AnimationCurve one = AnimationCurve::Constant(2.5f);
    for (float t : {-1.0f, 0.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 2.5f);
}

TEST(AnimationCurveTest, SlopesBendTheSegment) {
    // Flat at both ends: the smooth step 3s^2 - 2s^3.
    AnimationCurve ease({{0, 0, 0.0f, 0.0f}, {2, 4, 0.0f, 0.0f}});
    // Time 0.5 in a segment of length 2 is s = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625,
    // scaled by the rise of 4.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 4 * 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.5f), 4 * 0.84375f);
    // A slope given on one side only; the other side stays automatic.
    AnimationCurve half({{0, 0, std::nullopt, 2.0f}, {1, 1}});
    // h10 = s^3 - 2s^2 + s at s = 0.5 is 0.125; the automatic in-slope is 1, h11 = -0.125.
    EXPECT_FLOAT_EQ(half.Evaluate(0.5f), 0.5f + 0.125f * 2 - 0.125f * 1);
}

// The line runs from (0, 0) to (2, 2), so the value equals the wrapped time. Loop takes -0.5 to
// 1.5. PingPong has a period of 4 and runs backwards in its second half, so 2.5 becomes 4 - 2.5 =
// 1.5.
TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys) {
    struct Case {
        Wrap wrap;
        float time, value;
    } cases[] = {
        {Wrap::Clamp, 3.5f, 2},       {Wrap::Clamp, -0.5f, 0},       {Wrap::Loop, 2.5f, 0.5f},
        {Wrap::Loop, 4.25f, 0.25f},   {Wrap::Loop, -0.5f, 1.5f},     {Wrap::PingPong, 2.5f, 1.5f},
        {Wrap::PingPong, 4.5f, 0.5f}, {Wrap::PingPong, -0.5f, 0.5f},
    };
    for (const auto& k : cases) {
        AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
        // Both sides are set because the cases lie before as well as after the keys.
        c.preWrap = c.postWrap = k.wrap;
        EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-5f)
            << static_cast<int>(k.wrap) << " at " << k.time;
    }
}

TEST(AnimationCurveTest, ReadsAListOrAnObjectAndWritesWhatItRead) {
    // The four-number form is time, value, in-slope, out-slope, and null leaves that slope
    // automatic.
    AnimationCurve list = Read("[[0, 1], [2, 3, null, 0.5]]");
    ASSERT_EQ(list.keys.size(), 2u);
    EXPECT_FALSE(list.keys[1].inSlope);
    EXPECT_EQ(list.keys[1].outSlope, 0.5f);
    EXPECT_EQ(list.postWrap, Wrap::Clamp);

    AnimationCurve obj = Read(R"({"keys": [[0, 0], [1, 4]], "postWrap": "PingPong"})");
    EXPECT_EQ(obj.preWrap, Wrap::Clamp);
    EXPECT_EQ(obj.postWrap, Wrap::PingPong);
    // Half a unit past the last key reflects to 0.5, where the line to 4 has reached 2.
    EXPECT_FLOAT_EQ(obj.Evaluate(1.5f), 2);

    NoRefs ctx;
    for (const AnimationCurve* c : {&list, &obj}) {
        AnimationCurve back =
            FieldCodec<AnimationCurve>::Read(FieldCodec<AnimationCurve>::Write(*c, ctx), ctx);
        EXPECT_EQ(back.preWrap, c->preWrap);
        EXPECT_EQ(back.postWrap, c->postWrap);
        // The samples lie before, between and after the keys, and must match exactly, so writing
        // may lose neither slopes nor precision.
        for (float t : {-1.0f, 0.3f, 1.7f, 5.0f}) EXPECT_EQ(back.Evaluate(t), c->Evaluate(t));
    }
}

// Two keys at the same time are refused just like keys that go back. A key of three numbers is
// refused too, since it gives one slope without the other.
TEST(AnimationCurveTest, BadDataSaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"5", "expected a curve"},
        {"[[0, 1], [0, 2]]", "key 1: its time does not come after"},
        {"[[1, 1], [0, 2]]", "key 1: its time does not come after"},
        {"[[0, 1, 2]]", "key 0: expected [time, value]"},
        {R"([[0, "x"]])", "key 0: expected a number for the value"},
        {R"({"keys": [], "wrap": "Loop"})", "unknown curve key 'wrap'"},
        {R"({"postWrap": "Bounce"})", "expected one of Clamp, Loop, PingPong"},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

}  // namespace
