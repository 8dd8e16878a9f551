/*
 * Checks how clips and controllers are found by name. A name is a path below the asset folder
 * without its extension, and the library either reads the matching file, hands back what it has
 * already loaded, or uses content registered from code. A controller pulls in its clips through
 * the same library, so a bad clip makes the controller fail as well. One test loads the real
 * assets instead of files written to a temporary folder.
 */
#include "engine/animation/AnimationLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "support/TempDir.h"

using engine::AnimationLibrary;

namespace {

namespace fs = std::filesystem;

// Slashes may separate parts, but an empty part, a dot, a backslash or a colon is refused in these
// cases. That rules out absolute paths, steps to a parent folder and names that carry an
// extension.
TEST(AnimationLibraryTest, NamesStayInsideTheAssetFolder) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"Passenger", true},     {"figure/Walk", true},
        {"a_b-c/D2", true},      {"", false},
        {"../secret", false},    {"figure/../../x", false},
        {"/etc/passwd", false},  {"figure/", false},
        {"figure//Walk", false}, {"figure/Walk.json", false},
        {"C:\\x", false},        {"./Walk", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnimationLibrary::IsValidName(c.name), c.ok) << c.name;

    // Declared before the engine, so the folder is removed after the engine has gone.
    testing_support::TempDir dir;
    engine::Engine eng({dir.path(), dir.path() / "data"});
    try {
        AnimationLibrary::Current().Clip("../scenes/build");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not a clip name"), std::string::npos);
    }
}

TEST(AnimationLibraryTest, LoadsOnceAndFindsRegisteredContent) {
    testing_support::TempDir dir;
    dir.Write("animation/clips/Spin.json", R"({"length": 2})");
    engine::Engine eng({dir.path(), dir.path() / "data"});
    auto& lib = AnimationLibrary::Current();
    auto a = lib.Clip("Spin");
    // With the file gone, a second read would fail, so getting the same pointer proves that the
    // cache answered.
    fs::remove(dir.path() / "animation/clips/Spin.json");
    EXPECT_EQ(lib.Clip("Spin"), a);  // cached: the file is read once

    // The clip must be registered before the controller that names it, because the name is
    // resolved while the controller is being read.
    auto made = std::make_shared<engine::AnimationClip>();
    made->name = "made/Wiggle";
    lib.RegisterClip(made);
    auto c = lib.RegisterController(
        "made/Ctrl",
        nlohmann::json::parse(R"({"states": [{"name": "W", "clip": "made/Wiggle"}]})"));
    EXPECT_EQ(lib.Controller("made/Ctrl"), c);
    EXPECT_EQ(c.data()->states[0].clip, made);

    // The message must carry the whole chain: the controller file, the field in it and the clip
    // file that was not found.
    dir.Write("animation/controllers/Broken.json",
              R"({"states": [{"name": "W", "clip": "Nope"}]})");
    try {
        lib.Controller("Broken");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Broken.json"), std::string::npos) << m;
        EXPECT_NE(m.find("states[0].clip"), std::string::npos) << m;
        EXPECT_NE(m.find("Nope.json"), std::string::npos) << m;
    }
}

// Every controller the game ships loads, and the names the game's code plays
// by are there.
TEST(AnimationLibraryTest, ShippedControllersLoadWithTheStatesTheGameUses) {
    testing_support::TempDir dir;
    engine::Engine eng({KERBSIDE_ASSET_DIR, dir.path()});
    auto& lib = AnimationLibrary::Current();
    const fs::path root = fs::path(KERBSIDE_ASSET_DIR) / "animation" / "controllers";
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // For example, controllers/cutscene/IntroSweep.json becomes cutscene/IntroSweep. The
        // generic form keeps forward slashes on every platform, as library names require.
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(lib.Controller(name));
        ++count;
    }
    // Keeps the loop above from passing when it found next to nothing to load.
    EXPECT_GE(count, 10);

    struct Need {
        const char* controller;
        std::vector<const char*> states;
    };
    const Need needs[] = {
        {"Passenger", {"Walk", "Idle", "GetIn", "Sitting", "GetOut"}},
        {"PassengerWaver", {"Wave", "Walk", "Idle", "GetIn", "Sitting", "GetOut"}},
        {"PassengerPanic", {"Panic", "Sitting", "Idle", "GetOut"}},
        {"PassengerPanic2", {"Panic", "Sitting", "Idle", "GetOut"}},
        {"PassengerHappy", {"Happy", "Idle"}},
        {"PassengerHappy2", {"Happy", "Idle"}},
        {"Barrier", {"Closed", "Opening", "Closing"}},
        {"DeliveryCompartment", {"Closed", "Open", "Close"}},
        {"cutscene/IntroSweep", {"Path"}},
    };
    for (const Need& n : needs) {
        auto c = lib.Controller(n.controller);
        // Index 0 is a valid state; a missing one gives a negative index.
        for (const char* s : n.states) EXPECT_GE(c.FindState(s), 0) << n.controller << " " << s;
    }
    auto barrier = lib.Controller("Barrier");
    ASSERT_EQ(barrier.data()->parameters.size(), 2u);
}

}  // namespace
