#include "app/SaveCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace {

// Runs the real program and returns its exit code, with stdout+stderr in `output`.
int RunProgram(const std::string& args, std::string& output) {
    std::string cmd = std::string(KERBSIDE_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    output.clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class SaveCommandTest : public ::testing::Test {
protected:
    testing_support::TempDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(SaveCommandTest, ShowListsEveryKeyWithTypeAndValueSorted) {
    {
        engine::PrefsStore store(dir_.path() / "prefs.db");
        store.SetInt("b", 3);
        store.SetFloat("a", 0.17f);
        store.SetString("VehicleRewardTypePV1", "TryableVehicle");
    }
    EXPECT_EQ(app::RunSaveCommand({"show"}, dir_.path(), out_, err_), 0);
    EXPECT_EQ(out_.str(), "VehicleRewardTypePV1 text \"TryableVehicle\"\na float 0.17\nb int 3\n");
}

TEST_F(SaveCommandTest, ShowWithoutSavesSaysSoAndCreatesNothing) {
    EXPECT_EQ(app::RunSaveCommand({"show"}, dir_.path(), out_, err_), 0);
    EXPECT_NE(out_.str().find("no saved progress yet"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "prefs.db"));
}

TEST_F(SaveCommandTest, ResetNeedsConfirmationAndKeepsTheOldFileAside) {
    { engine::PrefsStore(dir_.path() / "prefs.db").SetInt("CashPrefs", 777); }
    EXPECT_EQ(app::RunSaveCommand({"reset"}, dir_.path(), out_, err_), 2);
    EXPECT_EQ(engine::PrefsStore(dir_.path() / "prefs.db").GetInt("CashPrefs"), 777);

    EXPECT_EQ(app::RunSaveCommand({"reset", "--yes"}, dir_.path(), out_, err_), 0);
    EXPECT_FALSE(engine::PrefsStore(dir_.path() / "prefs.db").HasKey("CashPrefs"));
    int asideWithCash = 0;
    for (auto& f : std::filesystem::directory_iterator(dir_.path())) {
        std::string name = f.path().filename().string();
        bool sibling = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.rfind("prefs.db.damaged-", 0) == 0 && !sibling)
            asideWithCash += engine::PrefsStore(f.path()).GetInt("CashPrefs") == 777;
    }
    EXPECT_EQ(asideWithCash, 1);
}

TEST_F(SaveCommandTest, DamagedStoreGivesOneClearMessageAndAFreshStart) {
    dir_.Write("prefs.db", "this is not a database, just words in a file\n");
    std::string output;
    EXPECT_EQ(RunProgram("--headless --stop-at-menu --data-dir " + dir_.path().string(), output), 0)
        << output;
    EXPECT_EQ(CountOf(output, "moved it to"), 1) << output;
    bool asideKept = false;
    for (auto& f : std::filesystem::directory_iterator(dir_.path()))
        if (f.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            asideKept = text == "this is not a database, just words in a file\n";
        }
    EXPECT_TRUE(asideKept);
    EXPECT_EQ(engine::PrefsStore(dir_.path() / "prefs.db").GetInt("LevelsPrefs"), 1);
}

TEST_F(SaveCommandTest, MalformedSceneGivesOneMessageNamingFileObjectAndField) {
    // A copy of the game's data with one wrong value in the splash scene.
    std::filesystem::path assets = dir_.path() / "assets";
    std::filesystem::copy(KERBSIDE_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    dir_.Write("assets/scenes/Splash.json",
               R"({"objects": [{"name": "Boot", "components": [
                   {"type": "PlayersPrefs", "fields": {"startingCash": "lots"}}]}]})");
    std::string output;
    int code = RunProgram(
        "--headless --assets " + assets.string() + " --data-dir " + (dir_.path() / "data").string(),
        output);
    EXPECT_EQ(code, 1) << output;
    EXPECT_EQ(CountOf(output, "[error]"), 1) << output;
    EXPECT_NE(output.find("Splash.json: object 'Boot': component 'PlayersPrefs', field "
                          "'startingCash': expected a whole number, got string"),
              std::string::npos)
        << output;
}

}  // namespace
