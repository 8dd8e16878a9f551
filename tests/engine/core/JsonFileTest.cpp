/*
 * Checks that JSON text with comments is read as the nlohmann library reads it, and that a failure
 * produces a message a person can act on. Parse and Read report success as a bool and fill an
 * error string, so the failure tests first expect false and then look for fragments such as the
 * source name, line, column and key path. One test replaces the wording of the place with its own.
 */
#include "engine/core/JsonFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using engine::JsonFile;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(JsonFileTest, ReadsWhatTheLibraryReadsCommentsIncluded) {
    const std::string text = R"(// a data file
    {"a": [1, -2, 3000000000, 2.5, true, null, "x"], /* inline */ "b": {"c": {}, "d": []}})";
    json out;
    std::string error;
    ASSERT_TRUE(JsonFile::Parse(text, "data.json", out, error)) << error;
    // The arguments after the text mean no callback, exceptions allowed and comments ignored,
    // which makes the library itself the reference.
    EXPECT_EQ(out, json::parse(text, nullptr, true, true));
    // 3000000000 does not fit a signed 32-bit integer; it must stay a whole number and not turn
    // into a double.
    EXPECT_TRUE(out["a"][2].is_number_unsigned());
}

// One malformed text and the fragments its error must contain, in whatever order.
struct BadText {
    const char* text;
    std::vector<const char*> mentions;
};

TEST(JsonFileTest, AnErrorNamesTheSourceTheLineAndTheKeys) {
    const BadText cases[] = {
        // Beyond a double: the library throws instead of reporting, without any place.
        {"{\"materials\": {\"Asphalt\":\n  {\"color\": [0.1, 1e400]}}}",
         {"data.json", "line 2, column 23", "key 'materials.Asphalt.color[1]'", "'1e400'"}},
        {"{\"a\": [1, 2,, 3]}", {"data.json", "line 1, column 13", "key 'a[2]'"}},
        {"{\"a\": 1,\n\"b\" 2}", {"line 2, column 5"}},
        {"", {"data.json", "line 1"}},
        {"{\"a\": 1} trailing", {"data.json", "line 1"}},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text);
        json out;
        std::string error;
        EXPECT_FALSE(JsonFile::Parse(c.text, "data.json", out, error));
        for (const char* m : c.mentions) EXPECT_THAT(error, HasSubstr(m));
        // The library's own prefix says nothing to a reader.
        EXPECT_THAT(error, Not(HasSubstr("[json.exception")));
    }
}

TEST(JsonFileTest, TheCallerDescribesThePlaceInItsOwnWords) {
    json out;
    std::string error;
    // Joins the named steps from the outermost inwards and ends with the last step's key, so the
    // list must not be empty. Here the parts array has no name and adds nothing, and Door has no
    // type, which leaves its brackets empty.
    auto describe = [](const std::vector<JsonFile::Step>& steps) {
        std::string names;
        for (const auto& s : steps)
            if (!s.name.empty()) names += s.name + "(" + s.type + ")/";
        return names + steps.back().key;
    };
    EXPECT_FALSE(JsonFile::Parse(
        R"({"name": "Bus", "type": "vehicle", "parts": [{"name": "Door", "hinge": 1e999}]})",
        "bus.json", out, error, describe));
    EXPECT_THAT(error, HasSubstr("in Bus(vehicle)/Door()/hinge:"));
}

TEST(JsonFileTest, DeepNestingIsReadWithoutExhaustingTheStack) {
    // A reader that called itself once per level would risk running out of stack at this depth.
    const int depth = 100000;
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    json out;
    std::string error;
    ASSERT_TRUE(JsonFile::Parse(text, "deep.json", out, error)) << error;
    EXPECT_TRUE(out.is_array());
    // Now the outermost array is closed by the wrong bracket, so the error comes only after all
    // the nesting has been read.
    text.back() = '}';
    EXPECT_FALSE(JsonFile::Parse(text, "deep.json", out, error));
    EXPECT_THAT(error, HasSubstr("deep.json"));
}

TEST(JsonFileTest, AMissingFileIsNamed) {
    testing_support::TempDir dir;
    json out;
    std::string error;
    EXPECT_FALSE(JsonFile::Read(dir.path() / "nope.json", out, error));
    EXPECT_THAT(error, HasSubstr((dir.path() / "nope.json").string()));
    EXPECT_THAT(error, HasSubstr("cannot be read"));
}

}  // namespace
