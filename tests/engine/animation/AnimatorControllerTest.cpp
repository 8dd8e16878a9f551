/*
 * Checks how controller JSON becomes states, parameters and transitions. State names in the text
 * are turned into indices while reading, and clip names are handed to a loader function that the
 * caller supplies, so these tests need neither files nor an engine. Faulty input must throw a
 * std::runtime_error that names the field.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

using engine::AnimationClip;
using engine::AnimatorController;

namespace {

std::shared_ptr<const AnimatorController::Data> Parse(const std::string& text) {
    return AnimatorController::FromJson(
        nlohmann::json::parse(text), "test", [](const std::string& name) {
            if (name == "missing") throw std::runtime_error("clips/missing.json: cannot be read");
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            return std::shared_ptr<const AnimationClip>(clip);
        });
}

TEST(AnimatorControllerTest, ReadsStatesParametersAndTransitions) {
    // B is second in the list, so the default state is index 1. A transition from "any" is stored
    // with from = -1, which is also what FindState returns for an unknown name.
    auto data = Parse(R"({"defaultState": "B",
        "parameters": {"Open": false, "Close": true},
        "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b", "speed": 2}],
        "transitions": [{"from": "any", "to": "A", "when": {"Open": true}, "duration": 0.1},
                        {"from": "B", "to": "A", "exitTime": 1.5}]})");
    ASSERT_EQ(data->states.size(), 2u);
    EXPECT_EQ(data->defaultState, 1);
    EXPECT_FLOAT_EQ(data->states[1].speed, 2.0f);
    EXPECT_EQ(data->states[1].clip->name, "b");
    ASSERT_EQ(data->parameters.size(), 2u);
    ASSERT_EQ(data->transitions.size(), 2u);
    EXPECT_EQ(data->transitions[0].from, -1);
    EXPECT_EQ(data->transitions[0].to, 0);
    ASSERT_EQ(data->transitions[0].conditions.size(), 1u);
    EXPECT_EQ(data->transitions[0].conditions[0].parameter, "Open");
    EXPECT_FLOAT_EQ(data->transitions[1].exitTime, 1.5f);
    AnimatorController c(data);
    EXPECT_EQ(c.FindState("B"), 1);
    EXPECT_EQ(c.FindState("C"), -1);
    EXPECT_EQ(c.name(), "test");
}

// Errors from the clip loader get the field path put in front. Parameters must be booleans, so
// Speed with the value 1 is refused. A transition needs a condition or an exit time, and one
// without "from" is an error rather than a transition from any state.
TEST(AnimatorControllerTest, BadDataNamesTheField) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {R"({"states": []})", "states"},
        {R"({"states": [{"name": "A"}]})", "states[0].clip"},
        {R"({"states": [{"name": "A", "clip": "missing"}]})", "states[0].clip: clips/missing.json"},
        {R"({"states": [{"name": "A", "clip": "a"}, {"name": "A", "clip": "a"}]})",
         "a second state \"A\""},
        {R"({"defaultState": "Z", "states": [{"name": "A", "clip": "a"}]})",
         "no state named \"Z\""},
        {R"({"states": [{"name": "A", "clip": "a"}], "parameters": {"Speed": 1}})",
         "parameters.Speed"},
        {R"({"states": [{"name": "A", "clip": "a"}],
             "transitions": [{"from": "A", "to": "A", "when": {"Open": true}}]})",
         "no parameter named \"Open\""},
        {R"({"states": [{"name": "A", "clip": "a"}], "transitions": [{"from": "A", "to": "A"}]})",
         "needs \"when\" values or an \"exitTime\""},
        {R"({"states": [{"name": "A", "clip": "a"}], "transitions": [{"to": "A", "exitTime": 1}]})",
         "transitions[0].from"},
        {R"({"states": [{"name": "A", "clip": "a"}], "default": "A"})",
         "unknown field \"default\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // A message that names another field fails here, so each text must be reported for the
            // fault listed beside it.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
