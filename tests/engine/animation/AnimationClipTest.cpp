/*
 * Checks how clips are read from JSON and sampled over time. The JSON text goes through one helper
 * into an immutable shared clip, and the tests then ask it for track values, for the time within
 * the clip, or for the root displacement since the start. Broken input must end in a
 * std::runtime_error whose message points at the faulty field.
 */
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

using engine::AnimationClip;
using engine::Vector3;

namespace {

std::shared_ptr<const AnimationClip> Parse(const char* text) {
    return AnimationClip::FromJson(nlohmann::json::parse(text), "test");
}

// At 1.0 the time is half-way between the keys at 0.5 and 1.5, so (10, -2, 4) is halved to (5, -1,
// 2). Before the first key and after the last one the nearest key's value holds.
TEST(AnimationClipTest, SamplesLinearlyAndHoldsOutsideTheKeys) {
    auto clip = Parse(R"({"length": 2, "tracks": [{"path": "A/B", "property": "position",
        "keys": [[0.5, 0, 0, 0], [1.5, 10, -2, 4]]}]})");
    const auto& keys = clip->tracks[0].keys;
    EXPECT_EQ(clip->tracks[0].path, "A/B");
    EXPECT_EQ(clip->tracks[0].property, AnimationClip::Property::Position);
    EXPECT_EQ(AnimationClip::Sample(keys, 0.0f), (Vector3{0, 0, 0}));
    EXPECT_EQ(AnimationClip::Sample(keys, 1.0f), (Vector3{5, -1, 2}));
    EXPECT_EQ(AnimationClip::Sample(keys, 1.5f), (Vector3{10, -2, 4}));
    EXPECT_EQ(AnimationClip::Sample(keys, 9.0f), (Vector3{10, -2, 4}));
}

// With length 2, a time of 3.5 becomes 1.5 when looping and 2 otherwise. A full loop lands on 0,
// not on the length.
TEST(AnimationClipTest, ClipTimeWrapsWhenLoopingAndClampsOtherwise) {
    auto once = Parse(R"({"length": 2})");
    auto loop = Parse(R"({"length": 2, "loop": true})");
    EXPECT_FLOAT_EQ(once->ClipTime(3.5), 2.0f);
    EXPECT_FLOAT_EQ(loop->ClipTime(3.5), 1.5f);
    EXPECT_FLOAT_EQ(loop->ClipTime(4.0), 0.0f);
}

TEST(AnimationClipTest, RootMotionAsATotalOrKeysCountsEveryLoop) {
    // A single position or yaw is the total for one play. After 5 s of a 2 s loop that is 2.5
    // plays, so 4 becomes 10; the yaw after 3 s is 1.5 times 30.
    auto total =
        Parse(R"({"length": 2, "loop": true, "rootMotion": {"position": [0, 0, 4], "yaw": 30}})");
    EXPECT_TRUE(total->hasRootMotion());
    EXPECT_EQ(total->RootPositionAfter(1.0), (Vector3{0, 0, 2}));
    EXPECT_EQ(total->RootPositionAfter(5.0), (Vector3{0, 0, 10}));
    EXPECT_FLOAT_EQ(total->RootYawAfter(3.0), 45.0f);

    // Keyed motion is measured from the first key, so (1, 2, 3) less (1, 1, 1) gives (0, 1, 2).
    // This clip does not loop, so 7 s gives the same as its end.
    auto keyed = Parse(
        R"({"length": 1, "rootMotion": {"position": [[0, 1, 1, 1], [0.5, 1, 2, 1], [1, 1, 2, 3]],
                                                         "yaw": [[0, 10], [1, 40]]}})");
    EXPECT_EQ(keyed->RootPositionAfter(0.5), (Vector3{0, 1, 0}));
    EXPECT_EQ(keyed->RootPositionAfter(7.0), (Vector3{0, 1, 2}));
    EXPECT_FLOAT_EQ(keyed->RootYawAfter(1.0), 30.0f);

    EXPECT_FALSE(Parse(R"({"length": 1})")->hasRootMotion());
}

// The misspelt "lenght" is deliberate, as it stands for an unknown field. The short keys lack a
// number: a scale key needs a time and three values, a yaw key a time and one value.
TEST(AnimationClipTest, BadDataNamesTheField) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {R"({"length": 0})", "length"},
        {R"({"lenght": 1})", "unknown field \"lenght\""},
        {R"({"loop": 1})", "loop"},
        {R"({"tracks": [{"path": "A", "property": "colour", "keys": [[0, 1, 1, 1]]}]})",
         "tracks[0].property"},
        {R"({"tracks": [{"path": "A", "property": "scale"}]})", "tracks[0].keys"},
        {R"({"tracks": [{"property": "scale", "keys": [[0, 1, 1]]}]})", "tracks[0].keys[0]"},
        {R"({"tracks": [{"property": "scale", "keys": [[1, 1, 1, 1], [0, 1, 1, 1]]}]})",
         "must not go back"},
        {R"({"rootMotion": {"yaw": [[0]]}})", "rootMotion.yaw[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // A substring is enough, so the rest of the message may change freely.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
