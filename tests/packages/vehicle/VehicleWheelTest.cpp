/*
 * Reads wheels from JSON through the field codec, checks the values and defaults, and sends one
 * wheel through Write and Read again. A second, parameterised test feeds malformed wheels and
 * looks for a given text in the error thrown. Both pass a context that cannot resolve references.
 */
#include "packages/vehicle/VehicleWheel.h"

#include <gtest/gtest.h>

#include "engine/reflect/FieldError.h"
#include "engine/reflect/LoadContext.h"

namespace {

// Wheel data refers to no objects in these cases.
class NoRefs : public engine::LoadContext, public engine::SaveContext {
public:
    // Throwing makes an unexpected lookup visible: the good case would fail on it, and the bad
    // cases would see a message that doesn't match theirs.
    engine::GameObject* ResolveObject(const nlohmann::json&) override {
        throw engine::FieldError("no objects here");
    }
    engine::Component* ResolveComponent(const nlohmann::json&,
                                        const std::function<bool(engine::Component*)>&,
                                        const char*) override {
        throw engine::FieldError("no components here");
    }
    nlohmann::json EncodeObject(const engine::GameObject*) override { return nullptr; }
    nlohmann::json EncodeComponent(const engine::Component*) override { return nullptr; }
};

using Codec = engine::FieldCodec<packages::VehicleWheel>;

TEST(VehicleWheelTest, ReadsEveryKeyAndDefaultsTheRest) {
    NoRefs ctx;
    auto w =
        Codec::Read(nlohmann::json::parse(R"({"position": [1, 0.5, -2], "drive": true})"), ctx);
    EXPECT_EQ(w.position, engine::Vector3(1, 0.5f, -2));
    EXPECT_TRUE(w.drive);
    EXPECT_FALSE(w.steer);
    // Left out of the JSON like steer and handbrake, yet brake defaults to true where those two
    // default to false.
    EXPECT_TRUE(w.brake);
    EXPECT_FALSE(w.handbrake);
    EXPECT_EQ(w.radius, 0.45f);

    auto again = Codec::Read(Codec::Write(w, ctx), ctx);
    EXPECT_EQ(again.position, w.position);
    EXPECT_EQ(again.drive, w.drive);
    EXPECT_EQ(again.radius, w.radius);
}

// One refused input. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; message is a fragment of the expected error.
struct BadWheel {
    const char* name;
    const char* json;
    const char* message;
};

class VehicleWheelBadData : public ::testing::TestWithParam<BadWheel> {};

TEST_P(VehicleWheelBadData, IsRefusedWithAMessageNamingTheProblem) {
    NoRefs ctx;
    try {
        Codec::Read(nlohmann::json::parse(GetParam().json), ctx);
        // Reached when Read accepts the data. An exception of another type passes the catch below
        // and fails the test too.
        FAIL() << "accepted " << GetParam().json;
    } catch (const engine::FieldError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, VehicleWheelBadData,
    ::testing::Values(BadWheel{"NotAnObject", "[1, 2, 3]", "expected a wheel object"},
                      BadWheel{"NoPosition", R"({"radius": 0.5})", "a wheel needs a \"position\""},
                      BadWheel{"UnknownKey", R"({"position": [0, 0, 0], "size": 2})",
                               "unknown wheel key \"size\""},
                      BadWheel{"WrongType", R"({"position": [0, 0, 0], "steer": 1})",
                               "wheel \"steer\": expected true or false"},
                      BadWheel{"FlatWheel", R"({"position": [0, 0, 0], "radius": 0})",
                               "must be positive"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
