/*
 * Checks how CommandLine::Parse turns a list of argument strings into a CommandLine, and what
 * reason it gives when it refuses one. Parse fills an object the caller owns and returns an error
 * that is empty when the arguments were accepted. Parsed wraps the accepting case and hands back
 * the filled object, while ExpectRefused runs a table of arguments that must fail. Reasons are
 * matched by a fragment, so the text around a fragment may change but the fragment itself may not.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::CommandLine;

// Arguments the parser must refuse, and a part of the reason it gives.
struct Refusal {
    std::vector<std::string> args;
    const char* message;
};
// Taking the array by reference keeps its length N, which the loop below needs; passed as a
// pointer it could not be walked this way.
template <size_t N>
void ExpectRefused(const Refusal (&cases)[N]) {
    for (const Refusal& c : cases) {
        // A new object for each case, so values left by a refused parse cannot reach the next one.
        CommandLine cl;
        auto error = CommandLine::Parse(c.args, cl);
        // Has to stop here, because the next line reads the error. It leaves only this helper:
        // later rows are skipped, but the calling test goes on.
        ASSERT_TRUE(error) << c.args.back();
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

// For arguments that must be accepted. A function that returns a value cannot use ASSERT, so after
// a failure the caller still gets the object and its own checks run too. The reason is read only
// when the check fails, that is, when there is one.
CommandLine Parsed(const std::vector<std::string>& args) {
    CommandLine cl;
    auto error = CommandLine::Parse(args, cl);
    EXPECT_FALSE(error) << *error;
    return cl;
}

TEST(WindowCommandLineTest, WindowOptionsAreReadWithTheirDefaults) {
    CommandLine plain = Parsed({});
    EXPECT_FALSE(plain.headless);
    EXPECT_EQ(plain.width, 1280);
    EXPECT_EQ(plain.height, 720);
    // 0 is outside the 1 to 3 that --quality takes, so it can only mean that no quality was
    // chosen.
    EXPECT_EQ(plain.quality, 0);
    EXPECT_FALSE(plain.screenshot);

    // The size and quality differ from the defaults checked above, so an option that was silently
    // dropped would show.
    CommandLine cl = Parsed({"--width", "1600", "--height", "900", "--fullscreen", "--quality", "3",
                             "--screenshot", "/tmp/shot.png", "--after", "2.5", "--after-scene",
                             "GamePlay", "--seed", "7", "--data-dir", "/tmp/save"});
    EXPECT_EQ(cl.width, 1600);
    EXPECT_EQ(cl.height, 900);
    EXPECT_TRUE(cl.fullScreen);
    EXPECT_EQ(cl.quality, 3);
    ASSERT_TRUE(cl.screenshot);
    EXPECT_EQ(cl.screenshot->string(), "/tmp/shot.png");
    EXPECT_FLOAT_EQ(cl.screenshotAfter, 2.5f);
    EXPECT_EQ(cl.screenshotScene, "GamePlay");
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.dataDir->string(), "/tmp/save");
}

TEST(WindowCommandLineTest, OptionsThatMakeNoSenseAreRefusedWithAReason) {
    // Some rows are wrong in the value, others only in the company they keep: "--after 3" is a
    // good time, refused because no --screenshot comes with it. The row with -1 does name a
    // screenshot, so its refusal must come from the number.
    const Refusal cases[] = {
        {{"--width", "100"}, "--width needs a whole number from 320"},
        {{"--height", "tall"}, "--height needs a whole number"},
        {{"--quality", "4"}, "--quality needs 1, 2 or 3"},
        {{"--quality"}, "--quality needs a value"},
        {{"--after", "3"}, "go with --screenshot"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after needs a number of seconds"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot needs the window"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
    };
    ExpectRefused(cases);
}

// Both options stop at 3600, but --seconds must be above 0 while --after may be 0. "-0" compares
// equal to 0, so a test for negative numbers alone would let it in. NaN compares false with
// everything, so it slips through a check that only asks whether a value is too small or too
// large. 1e30 is a finite float, so only the upper limit catches it.
TEST(WindowCommandLineTest, SecondsMustBeFiniteAndAtMostAnHour) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {
        {{"--seconds", "3600"}, true},
        {{"--seconds", "0.001"}, true},
        {{"--seconds", "3600.5"}, false},
        {{"--seconds", "nan"}, false},
        {{"--seconds", "inf"}, false},
        {{"--seconds", "1e30"}, false},
        {{"--seconds", "0"}, false},
        {{"--seconds", "-0"}, false},
        {{"--screenshot", "a.png", "--after", "0"}, true},
        {{"--screenshot", "a.png", "--after", "3600"}, true},
        {{"--screenshot", "a.png", "--after", "nan"}, false},
        {{"--screenshot", "a.png", "--after", "inf"}, false},
        {{"--screenshot", "a.png", "--after", "1e30"}, false},
    };
    for (const Case& c : cases) {
        // Each row ends with the option under test and its value, so the last but one argument is
        // the option's name: in the four-part rows, index 2, "--after".
        SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
        CommandLine cl;
        auto error = CommandLine::Parse(c.args, cl);
        // An empty error means accepted. value_or supplies a text for the failure message when
        // there is no error to print.
        EXPECT_EQ(!error, c.accepted) << error.value_or("accepted");
        if (error) {
            EXPECT_NE(error->find(c.args[c.args.size() - 2] + " needs a number of seconds"),
                      std::string::npos)
                << *error;
        } else if (c.args[0] == "--seconds") {
            // std::stof gives the float nearest to the text, so exact equality can hold even for
            // 0.001, which no float represents exactly.
            EXPECT_EQ(cl.seconds, std::stof(c.args[1]));
        }
    }
}

TEST(WindowCommandLineTest, TheHeadlessOptionsStillWork) {
    CommandLine cl =
        Parsed({"--headless", "--mode", "1", "--mode", "4", "--seconds", "0.5", "--stop-at-menu"});
    EXPECT_TRUE(cl.headless);
    // A repeated --mode adds to the list, in the order given, and does not replace the earlier
    // one.
    EXPECT_EQ(cl.modes, (std::vector<int>{1, 4}));
    EXPECT_FLOAT_EQ(cl.seconds, 0.5f);
    EXPECT_TRUE(cl.stopAtMenu);
    EXPECT_NE(std::string(CommandLine::Usage()).find("--screenshot"), std::string::npos);
}

TEST(DrivingCommandLineTest, LevelVehicleAndPlaceAreRead) {
    CommandLine cl = Parsed({"--headless", "--mode", "4", "--level", "3", "--vehicle", "Coach",
                             "--drive-to", "ParkingHarbour/bay14", "--ignore-speed-limits"});
    EXPECT_EQ(cl.modes, (std::vector<int>{4}));
    EXPECT_EQ(cl.level, 3);
    EXPECT_EQ(cl.vehicle, "Coach");
    // The place keeps its slash: the parser hands the name on whole.
    EXPECT_EQ(cl.driveTo, "ParkingHarbour/bay14");
    EXPECT_TRUE(cl.ignoreSpeedLimits);
    CommandLine plain = Parsed({"--headless"});
    // 0 stands for no level chosen; it cannot be typed, since --level refuses numbers below 1.
    EXPECT_EQ(plain.level, 0);
    EXPECT_TRUE(plain.vehicle.empty());
    EXPECT_TRUE(plain.driveTo.empty());
    EXPECT_FALSE(plain.ignoreSpeedLimits);
    EXPECT_NE(std::string(CommandLine::Usage()).find("--drive-to PLACE"), std::string::npos);
}

TEST(DrivingCommandLineTest, AutoplayTakesOneLevelARangeOrAllOfThem) {
    // How a choice of levels is stored: "3" gives level 3 alone, "2-5" gives level 2 and lastLevel
    // 5, and "all" starts at 1 with lastLevel 0. A single level also leaves lastLevel at 0, so
    // allLevels is what tells "all" from level 1 by itself.
    struct Case {
        std::vector<std::string> args;
        int level, lastLevel;
        bool all;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay", "--level", "3"}, 3, 0, false},
        {{"--headless", "--autoplay", "--level", "all"}, 1, 0, true},
        {{"--headless", "--autoplay", "--level", "2-5"}, 2, 5, true},
        // The window plays a chosen level only by the autopilot.
        {{"--autoplay", "--mode", "0", "--level", "1"}, 1, 0, false},
    };
    for (const Case& c : cases) {
        CommandLine cl = Parsed(c.args);
        EXPECT_TRUE(cl.autoplay);
        EXPECT_EQ(cl.level, c.level);
        EXPECT_EQ(cl.lastLevel, c.lastLevel);
        EXPECT_EQ(cl.allLevels, c.all);
    }
    EXPECT_NE(std::string(CommandLine::Usage()).find("--autoplay"), std::string::npos);
}

TEST(DrivingCommandLineTest, DrivingOptionsThatMakeNoSenseAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Most rows carry --headless so that the refusal comes from the rule being tested and not from
    // its absence. The two rows that join --autoplay and --drive-to reach different rules: without
    // --headless the place is refused for lack of it, and with it the two options exclude each
    // other.
    const Case cases[] = {
        {{"--headless", "--level", "0"}, "--level needs a level number from 1"},
        {{"--headless", "--level", "two"}, "--level needs a level number from 1"},
        {{"--headless", "--level"}, "--level needs a value"},
        {{"--headless", "--vehicle", ""}, "--vehicle needs a value"},
        {{"--headless", "--drive-to"}, "--drive-to needs a value"},
        {{"--drive-to", "MarketNorth"}, "go with --headless or --autoplay"},
        {{"--headless", "--mode", "0", "--mode", "1", "--level", "2"}, "take one --mode"},
        {{"--headless", "--ignore-speed-limits"}, "goes with --drive-to"},
        {{"--headless", "--level", "all"}, "--level all (or A-B) goes with --autoplay"},
        {{"--headless", "--trace"}, "--trace goes with --autoplay"},
        {{"--headless", "--autoplay", "--level", "5-3"}, "A at most B"},
        {{"--headless", "--autoplay", "--level", "1-x"}, "--level A-B needs two level numbers"},
        {{"--autoplay", "--drive-to", "MarketNorth"}, "--drive-to goes with --headless"},
        {{"--headless", "--autoplay", "--drive-to", "MarketNorth"}, "exclude each other"},
        {{"--headless", "--autoplay", "--mode", "0", "--mode", "1"}, "take one --mode"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        auto error = CommandLine::Parse(c.args, cl);
        // Names the row by its expected reason, as the last argument is blank in the empty
        // --vehicle row.
        ASSERT_TRUE(error) << c.message;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

}  // namespace

namespace {

TEST(BenchmarkCommandLineTest, BenchmarkTakesTheWindowsOptionsAndAFrameCount) {
    CommandLine plain = Parsed({"--benchmark"});
    EXPECT_TRUE(plain.benchmark);
    EXPECT_EQ(plain.benchmarkFrames, 600);
    EXPECT_EQ(plain.quality, 0);

    // 10 frames is the smallest count accepted; the next test shows 9 refused.
    CommandLine cl = Parsed({"--benchmark", "--quality", "1", "--width", "1920", "--height", "1080",
                             "--frames", "10", "--gles"});
    EXPECT_TRUE(cl.benchmark);
    EXPECT_EQ(cl.quality, 1);
    EXPECT_EQ(cl.width, 1920);
    EXPECT_EQ(cl.height, 1080);
    EXPECT_EQ(cl.benchmarkFrames, 10);
    EXPECT_TRUE(cl.gles);
    EXPECT_FALSE(Parsed({}).benchmark);
}

TEST(BenchmarkCommandLineTest, WhatWouldChangeTheRouteOrTheSaveIsRefused) {
    // 9 and 100001 lie just outside the accepted range. A --frames with nothing after it gets the
    // whole-number reason, not the "needs a value" that other options give. The options that clash
    // with the benchmark's own route share one reason.
    const Refusal cases[] = {
        {{"--frames", "100"}, "--frames goes with --benchmark"},
        {{"--benchmark", "--frames", "9"}, "--frames needs a whole number from 10 to 100000"},
        {{"--benchmark", "--frames", "100001"}, "--frames needs a whole number"},
        {{"--benchmark", "--frames", "ten"}, "--frames needs a whole number"},
        {{"--benchmark", "--frames"}, "--frames needs a whole number"},
        {{"--benchmark", "--headless"}, "--benchmark drives its own route"},
        {{"--benchmark", "--screenshot", "a.png"}, "--benchmark drives its own route"},
        {{"--benchmark", "--autoplay", "--level", "2"}, "--benchmark drives its own route"},
        {{"--benchmark", "--mode", "1"}, "--benchmark drives its own route"},
        {{"--benchmark", "--data-dir", "/tmp/x"}, "--benchmark drives its own route"},
        {{"--benchmark", "--start-at", "E4"}, "--benchmark drives its own route"},
    };
    ExpectRefused(cases);
}

}  // namespace
