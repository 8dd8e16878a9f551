/*
 * Tests `save show` and `save reset`, partly by calling app::RunSaveCommand with string streams
 * and partly by running the real program, where its whole output or a second process matters. A
 * test typically writes a store at prefs.db in its own temporary folder, closes it, gives the
 * command, then reads the store back or compares snapshots of the folder. The last two tests start
 * the game itself, on a damaged store and on a malformed scene.
 */
#include "app/SaveCommand.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/prefs/PrefsStore.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderSnapshot;
using testing_support::ProgramRun;

// The command ended with exit code 1 and printed one line holding `message`.
::testing::AssertionResult RefusedWithOneLine(const ProgramRun::Result& r,
                                              const std::string& message) {
    // The message may stand anywhere in the line; the count of line breaks rules out further
    // lines.
    if (r.exitCode == 1 && r.Count("\n") == 1 && r.output.find(message) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "exit code " << r.exitCode << ", output:\n"
                                         << r.output << "wanted one line with: " << message;
}

class SaveCommandTest : public ::testing::Test {
protected:
    // An empty `confirm` is left out rather than passed as an empty argument. Save("reset",
    // "--yes") runs `save reset --yes --data-dir <dir>`.
    ProgramRun::Result Save(const std::string& command, const std::string& confirm = "") {
        std::vector<std::string> args = {"save", command};
        if (!confirm.empty()) args.push_back(confirm);
        args.insert(args.end(), {"--data-dir", dir_.path().string()});
        return ProgramRun::Run(args);
    }
    fs::path Store() const { return dir_.path() / "prefs.db"; }

    testing_support::TempDir dir_;
    // Used by the direct calls; text from several calls in one test adds up here.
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
    // The order is by character code, not alphabetical: 'V' (86) comes before 'a' (97). The float
    // prints as 0.17 although 0.17f is not exactly that number.
    EXPECT_EQ(out_.str(), "VehicleRewardTypePV1 text \"TryableVehicle\"\na float 0.17\nb int 3\n");
}

TEST_F(SaveCommandTest, ShowWithoutSavesSaysSoAndCreatesNothing) {
    EXPECT_EQ(app::RunSaveCommand({"show"}, dir_.path(), out_, err_), 0);
    EXPECT_NE(out_.str().find("no saved progress yet"), std::string::npos);
    // Looking must not create a store as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "prefs.db"));
}

TEST_F(SaveCommandTest, ResetNeedsConfirmationAndKeepsTheOldFileAside) {
    { engine::PrefsStore(dir_.path() / "prefs.db").SetInt("CashPrefs", 777); }
    // Without --yes the command ends with the code for wrong use, and the next line proves that
    // the store was left alone.
    EXPECT_EQ(app::RunSaveCommand({"reset"}, dir_.path(), out_, err_), 2);
    EXPECT_EQ(engine::PrefsStore(dir_.path() / "prefs.db").GetInt("CashPrefs"), 777);

    EXPECT_EQ(app::RunSaveCommand({"reset", "--yes"}, dir_.path(), out_, err_), 0);
    // Opening the store here may create a new prefs.db, which the scan below passes over because
    // its name lacks the reset prefix.
    EXPECT_FALSE(engine::PrefsStore(dir_.path() / "prefs.db").HasKey("CashPrefs"));
    int asideWithCash = 0;
    for (auto& f : std::filesystem::directory_iterator(dir_.path())) {
        std::string name = f.path().filename().string();
        // A log or index is not a store of its own, so it must not be opened as one below.
        bool sibling = name.ends_with("-wal") || name.ends_with("-shm");
        // "damaged" is the name the game gives to broken stores; a reset on request has to be told
        // apart from that.
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
        if (name.rfind("prefs.db.reset-", 0) == 0 && !sibling)
            asideWithCash += engine::PrefsStore(f.path()).GetInt("CashPrefs") == 777;
    }
    // Adds one for each file set aside that still holds 777, so both a lost copy and a second one
    // fail.
    EXPECT_EQ(asideWithCash, 1);
}

TEST_F(SaveCommandTest, ResetFromTheCommandLineKeepsTheOldFileUnderAResetName) {
    { engine::PrefsStore(Store()).SetInt("CashPrefs", 777); }
    const ProgramRun::Result reset = Save("reset", "--yes");
    ASSERT_EQ(reset.exitCode, 0) << reset.output;
    // The matches point into reset.output, which therefore has to live as long as `kept` is used.
    std::smatch kept;
    ASSERT_TRUE(
        std::regex_search(reset.output, kept, std::regex(R"(old saved progress kept at (\S+))")))
        << reset.output;
    // regex_match wants the whole name to fit, so nothing may follow the two groups of digits but
    // an optional dash and number.
    EXPECT_TRUE(std::regex_match(fs::path(kept[1].str()).filename().string(),
                                 std::regex(R"(prefs\.db\.reset-\d{8}-\d{6}(-\d+)?)")))
        << reset.output;
    // Opens the path exactly as printed, which proves that the message tells the player the true
    // place.
    EXPECT_EQ(engine::PrefsStore(kept[1].str()).GetInt("CashPrefs"), 777);
    EXPECT_FALSE(engine::PrefsStore(Store()).HasKey("CashPrefs"));
}

// The child opens the store and reports on `ready`, then waits on `go` while the parent tries the
// reset. The pipes fix this order without any sleeping.
TEST_F(SaveCommandTest, ResetWhileTheGameHoldsTheStoreIsRefusedAndTheGameKeepsSaving) {
    { engine::PrefsStore(Store()).SetInt("CashPrefs", 777); }
    // Another process plays the running game: it holds the store open until
    // told to make one more write and end.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // Exit codes of the child: 0 when all went well, 2 when the store threw, 3 when a pipe
        // failed.
        int code = 0;
        try {
            // Opened after the fork, because a SQLite connection must not be carried from one
            // process into another.
            engine::PrefsStore store(Store());
            char byte = 'r';
            // The byte goes out once the store is open, and the read then blocks until the parent
            // has finished its reset and its snapshot.
            if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) code = 3;
            store.SetInt("CashPrefs", 778);
        } catch (const std::exception&) {
            code = 2;
        }
        // Ends the child at once, so that it neither runs the rest of this test nor flushes output
        // buffers copied from the parent.
        _exit(code);
    }
    // With the parent's copy closed, the read below returns 0 if the child dies early, instead of
    // waiting forever.
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // Taken while the child holds the store, so any companion files of an open store are in both
    // snapshots.
    const FolderSnapshot before(dir_.path());

    const ProgramRun::Result reset = Save("reset", "--yes");
    // Must come before the `go` byte: the child's write of 778 would change the files and spoil
    // the comparison.
    const FolderSnapshot after(dir_.path());
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    close(ready[0]);
    close(go[1]);

    EXPECT_TRUE(RefusedWithOneLine(reset, "kerbside: cannot reset saved progress at " +
                                              Store().string() +
                                              ": it is open in another program"));
    EXPECT_EQ(after, before) << "before:\n" << before.Describe() << "after:\n" << after.Describe();
    // The game's later write went into the one store, and nothing was set aside.
    ASSERT_TRUE(WIFEXITED(status));
    // Zero shows that the game's write after the refused reset raised no error.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(engine::PrefsStore(Store()).GetInt("CashPrefs"), 778);
    EXPECT_EQ(FolderSnapshot(dir_.path()).Names(), "prefs.db ");
}

TEST_F(SaveCommandTest, ShowOnlyLooksAndChangesNoFile) {
    {
        engine::PrefsStore store(Store());
        store.SetInt("CashPrefs", 777);
        store.SetFloat("MusicVolPrefs", 0.17f);
    }
    // The block above has closed the store, so its writes are finished before the snapshot.
    const FolderSnapshot before(dir_.path());
    const ProgramRun::Result show = Save("show");
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_EQ(show.output, "CashPrefs int 777\nMusicVolPrefs float 0.17\n");
    const FolderSnapshot after(dir_.path());
    EXPECT_EQ(after, before) << "before:\n" << before.Describe() << "after:\n" << after.Describe();
}

TEST_F(SaveCommandTest, ShowOfADamagedStoreReportsItAndMovesNothing) {
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer; the store's
        // path comes in as the argument.
        void (*make)(const fs::path& store);
    } cases[] = {
        {"words, not a database",
         [](const fs::path& f) { std::ofstream(f) << "this is not a database\n"; }},
        {"a store cut in half, with its log",
         [](const fs::path& f) {
             {
                 engine::PrefsStore store(f);
                 for (int n = 0; n < 300; ++n)
                     store.SetString("k" + std::to_string(n), std::string(200, 'x'));
             }
             // The inner block has closed the store, so the cut hits a finished file and no later
             // write can mend it.
             fs::resize_file(f, fs::file_size(f) / 2);
             std::ofstream(fs::path(f) += "-wal") << "an old log";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder, so that no file from the case before takes part in this one.
        for (const auto& f : fs::directory_iterator(dir_.path())) fs::remove_all(f.path());
        c.make(Store());
        const FolderSnapshot before(dir_.path());
        const ProgramRun::Result show = Save("show");
        EXPECT_TRUE(RefusedWithOneLine(show, "kerbside: cannot use saved progress at " +
                                                 Store().string() + ": it is damaged"));
        // The game moves a damaged store aside; `show` must leave it, and a stray log, exactly
        // where they are.
        EXPECT_EQ(FolderSnapshot(dir_.path()), before) << before.Describe();
    }
}

// The same kind of damage as above, but met by the game, which keeps the old file under a new name
// and goes on with a fresh store.
TEST_F(SaveCommandTest, DamagedStoreGivesOneClearMessageAndAFreshStart) {
    dir_.Write("prefs.db", "this is not a database, just words in a file\n");
    const ProgramRun::Result run =
        ProgramRun::Run({"--headless", "--stop-at-menu", "--data-dir", dir_.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count("moved it to"), 1) << run.output;
    bool asideKept = false;
    for (auto& f : std::filesystem::directory_iterator(dir_.path()))
        if (f.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // The whole text is compared, so a shortened or altered copy does not count as kept.
            asideKept = text == "this is not a database, just words in a file\n";
        }
    EXPECT_TRUE(asideKept);
    EXPECT_EQ(engine::PrefsStore(dir_.path() / "prefs.db").GetInt("LevelsPrefs"), 1);
}

TEST_F(SaveCommandTest, MalformedSceneGivesOneMessageNamingFileObjectAndField) {
    // A copy of the game's data with one wrong value in the splash scene.
    std::filesystem::path assets = dir_.path() / "assets";
    // The scene is broken in a copy, so the data the other tests use stays whole.
    std::filesystem::copy(KERBSIDE_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    dir_.Write("assets/scenes/Splash.json",
               R"({"objects": [{"name": "Boot", "components": [
                   {"type": "PlayersPrefs", "fields": {"startingCash": "lots"}}]}]})");
    // --stop-at-menu is not given: the bad field in the splash scene has to end the run by itself.
    const ProgramRun::Result run = ProgramRun::Run(
        {"--headless", "--assets", assets.string(), "--data-dir", (dir_.path() / "data").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // One error in all: the first bad field must not set off a string of further messages.
    EXPECT_EQ(run.Count("[error]"), 1) << run.output;
    EXPECT_NE(run.output.find("Splash.json: object 'Boot': component 'PlayersPrefs', field "
                              "'startingCash': expected a whole number, got string"),
              std::string::npos)
        << run.output;
}

}  // namespace
