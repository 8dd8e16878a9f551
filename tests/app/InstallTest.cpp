// Installs the game into a throwaway prefix, as a packager or a player would
// (`cmake --install <build> --prefix <dir>`), and starts the installed
// program: it must find its data beside itself, not in the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunTool;

TEST(InstallTest, TheInstalledGameRunsOnItsInstalledData) {
    testing_support::TempDir tmp;
    fs::path prefix = tmp.path() / "prefix with space";
    fs::path log = tmp.path() / "install.log";
    ASSERT_EQ(RunTool({"cmake", "--install", KERBSIDE_BUILD_DIR, "--prefix", prefix.string()}, {},
                      log, 600),
              0)
        << ReadFile(log);
    fs::path program = prefix / "bin" / "kerbside";
    ASSERT_TRUE(fs::exists(program)) << ReadFile(log);
    fs::path data = prefix / "share" / "kerbside";
    EXPECT_TRUE(fs::exists(data / "scenes" / "Menu.json"));
    EXPECT_TRUE(fs::exists(data / "config" / "Links.json"));
    std::string desktop = ReadFile(prefix / "share" / "applications" / "kerbside.desktop");
    EXPECT_NE(desktop.find("Exec=kerbside"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=kerbside"), std::string::npos) << desktop;
    EXPECT_TRUE(
        fs::exists(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "kerbside.png"));

    // Nothing points it at data: no variable, no XDG folder that holds a copy.
    fs::path out = tmp.path() / "run.log";
    int code = RunTool({program.string(), "--headless", "--stop-at-menu", "--data-dir",
                        (tmp.path() / "save").string()},
                       {"KERBSIDE_ASSET_DIR=", "XDG_DATA_HOME=" + (tmp.path() / "none").string(),
                        "XDG_DATA_DIRS=" + (tmp.path() / "none").string()},
                       out, 300);
    std::string text = ReadFile(out);
    EXPECT_EQ(code, 0) << text;
    EXPECT_NE(text.find("assets " + data.string() + ","), std::string::npos) << text;
    EXPECT_NE(text.find("scene loaded: Menu"), std::string::npos) << text;
}

}  // namespace
