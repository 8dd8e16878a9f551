/*
 * Checks where app::AssetDir looks for the game's data: the option wins over the variable, both
 * win over an installed copy beside the program, and the source tree is the last resort, except
 * for the program in the build folder, which uses it even when a copy is installed. Installed
 * copies are imitated by GameData, and ScopedEnv controls the environment for the length of a
 * scope.
 */
#include "app/Paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because the pointer from getenv may not outlast setenv or
        // unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Objects on the same variable must end in reverse order of creation, as nested scopes do, so
    // that each puts back what it found.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
protected:
    // A folder that holds the game's data as far as the lookup can tell.
    fs::path GameData(const fs::path& dir) {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "build.json") << "{}";
        return dir;
    }
    testing_support::TempDir tmp_;
    // These three unset the variables before a test body runs, so the tester's own environment
    // cannot decide the result.
    ScopedEnv noAssets_{"KERBSIDE_ASSET_DIR", nullptr};
    ScopedEnv noHome_{"XDG_DATA_HOME", nullptr};
    ScopedEnv noDirs_{"XDG_DATA_DIRS", nullptr};
};

// An installed program finds its data beside itself, wherever the prefix is.
TEST_F(PathsTest, AnInstalledProgramFindsShareKerbsideBesideItself) {
    // No program file is made; its path alone leads to the data.
    fs::path prefix = tmp_.path() / "opt" / "games";
    fs::path data = GameData(prefix / "share" / "kerbside");
    EXPECT_EQ(app::AssetDir(std::nullopt, prefix / "bin" / "kerbside"), data);
}

TEST_F(PathsTest, OtherwiseTheXdgDataFoldersInOrder) {
    fs::path user = tmp_.path() / "user";
    fs::path first = tmp_.path() / "first", second = tmp_.path() / "second";
    GameData(second / "kerbside");
    // "first" has no data yet, so the lookup has to pass over it and the relative entry to reach
    // "second".
    std::string dirs = first.string() + ":relative/ignored:" + second.string();
    ScopedEnv xdgDirs("XDG_DATA_DIRS", dirs.c_str());
    fs::path program = tmp_.path() / "elsewhere" / "bin" / "kerbside";
    EXPECT_EQ(app::AssetDir(std::nullopt, program), second / "kerbside");
    GameData(first / "kerbside");
    EXPECT_EQ(app::AssetDir(std::nullopt, program), first / "kerbside");
    GameData(user / "kerbside");
    ScopedEnv xdgHome("XDG_DATA_HOME", user.c_str());
    EXPECT_EQ(app::AssetDir(std::nullopt, program), user / "kerbside")
        << "the user's own comes first";
}

TEST_F(PathsTest, TheOptionAndTheVariableWinAndTheBuildTreeIsTheLastResort) {
    fs::path program = tmp_.path() / "bin" / "kerbside";
    GameData(tmp_.path() / "share" / "kerbside");
    {
        // This folder does not exist and is returned all the same, ahead of the real data in
        // share/kerbside.
        ScopedEnv assets("KERBSIDE_ASSET_DIR", "/from/the/variable");
        EXPECT_EQ(app::AssetDir(std::nullopt, program), "/from/the/variable");
        EXPECT_EQ(app::AssetDir(fs::path("/from/the/option"), program), "/from/the/option");
    }
    ScopedEnv xdgDirs("XDG_DATA_DIRS", (tmp_.path() / "nothing").c_str());
    // Unquoted, KERBSIDE_ASSET_DIR is a macro with a path fixed at build time, not the environment
    // variable of the same name.
    EXPECT_EQ(app::AssetDir(std::nullopt, tmp_.path() / "no" / "bin" / "kerbside"),
              fs::path(KERBSIDE_ASSET_DIR));
    // The program the build made runs on its source tree even with a copy installed.
    ScopedEnv installed("XDG_DATA_DIRS", tmp_.path().c_str());
    GameData(tmp_.path() / "kerbside");
    EXPECT_EQ(app::AssetDir(std::nullopt, fs::path(KERBSIDE_BUILD_PROGRAM_DIR) / "kerbside"),
              fs::path(KERBSIDE_ASSET_DIR));
}

}  // namespace
