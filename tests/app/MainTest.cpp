/*
 * Starts the kerbside program as a separate process on awkward save folders and senseless option
 * values, and judges it by exit code, output and what it leaves on disk. A test prepares a folder
 * under dir_, starts the program through Run or Play, then looks at the folder again, often by
 * comparing a FolderSnapshot from before with one from after. Stores are written with
 * engine::PrefsStore in scopes that end before the program starts, so the test's own connection
 * does not get in its way. Cases about file modes run the program under an ordinary account.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRun.h"
#include "support/RawSqlite.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderSnapshot;
using testing_support::ProgramRun;

// A file that cannot be opened reads as an empty string; no error is raised.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real program, run in a fresh folder that the player's account can enter.
class MainTest : public ::testing::Test {
protected:
    // Mode 0755 lets other accounts enter and list the folder. Without it a run as the player
    // could fail on dir_ itself instead of on the mode a case sets further down.
    void SetUp() override { fs::permissions(dir_.path(), fs::perms(0755)); }

    ProgramRun::Result Run(const std::vector<std::string>& args, bool asPlayer = false) {
        return ProgramRun::Run(args, {dir_.path(), asPlayer});
    }
    // Stopping at the menu makes the run end by itself, so a usable save folder shows as exit code
    // 0.
    ProgramRun::Result Play(const fs::path& data, bool asPlayer = false) {
        return Run({"--headless", "--stop-at-menu", "--data-dir", data.string()}, asPlayer);
    }
    // Root ignores file modes; the modes cases run as an ordinary account.
    bool CanRunAsPlayer() { return Run({"--version"}, true).droppedUser; }

    testing_support::TempDir dir_;
};

// Six unusable folders go through the game, `save show` and `save reset --yes`. The game has to
// fail on all six; the two commands fail where showAndResetFail is set and otherwise report that
// nothing is saved.
TEST_F(MainTest, UnusableSaveFolderGivesOneLineAndAnExitCodeAndWritesNothing) {
    const struct {
        const char* name;
        // For the long name, the parent "new" is not made anywhere in the test, so a program that
        // creates it before failing shows up in the snapshots.
        fs::path data;          // the --data-dir given
        bool asPlayer;          // needs file modes to apply
        bool showAndResetFail;  // false: there is simply nothing saved to show or reset
        const char* why;
    } cases[] = {
        {"path is a file", dir_.path() / "file", false, true, "file is a file, not a folder"},
        {"parent is a file", dir_.path() / "file" / "inner", false, true,
         "file is a file, not a folder"},
        {"name too long", dir_.path() / "new" / std::string(300, 's'), false, true,
         "is longer than 255 characters"},
        {"folder without write permission", dir_.path() / "locked", true, false,
         "it cannot be created in"},
        {"folder inside one without write permission", dir_.path() / "locked" / "save", true, false,
         "cannot create a folder in"},
        {"folder that cannot be entered", dir_.path() / "closed", true, true, "Permission denied"},
    };
    // The table holds plain paths; what stands at them is made here, before the first snapshot.
    dir_.Write("file", "a file where the save folder should be");
    fs::create_directories(dir_.path() / "locked");
    // 0555 can be entered and listed but takes no new entries, so a look inside finds no store.
    // Mode 0, set on "closed" below, blocks even the look, which is why its show and reset fail
    // too.
    fs::permissions(dir_.path() / "locked", fs::perms(0555));
    fs::create_directories(dir_.path() / "closed");
    fs::permissions(dir_.path() / "closed", fs::perms(0));
    const bool modes = CanRunAsPlayer();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A machine that cannot switch accounts gets a failure instead of a silent pass, and the
        // loop goes on so that the three cases without modes are still tried.
        if (c.asPlayer && !modes) {
            ADD_FAILURE() << "cannot run as an ordinary account here, so this case is not tried";
            continue;
        }
        // The message names prefs.db inside the folder, even when the folder itself is what cannot
        // be used.
        const std::string where =
            "kerbside: cannot use saved progress at " + (c.data / "prefs.db").string() + ": ";
        // Taken anew for each case; the snapshot after the loop over the commands then covers all
        // three runs of that case.
        const FolderSnapshot before(dir_.path());

        const ProgramRun::Result play = Play(c.data, c.asPlayer);
        EXPECT_EQ(play.exitCode, 1) << play.output;
        EXPECT_EQ(play.signal, 0) << play.output;
        // "terminate called" is what the C++ runtime prints when an exception escapes, so this and
        // the signal check tell an orderly refusal from a crash.
        EXPECT_EQ(play.Count("terminate called"), 0) << play.output;
        EXPECT_EQ(play.Count("kerbside: "), 1) << play.output;
        EXPECT_NE(play.output.find(where), std::string::npos) << play.output;
        EXPECT_NE(play.output.find(c.why), std::string::npos) << play.output;

        for (const std::vector<std::string>& save :
             {std::vector<std::string>{"save", "show"},
              std::vector<std::string>{"save", "reset", "--yes"}}) {
            std::vector<std::string> args = save;
            args.insert(args.end(), {"--data-dir", c.data.string()});
            const ProgramRun::Result r = Run(args, c.asPlayer);
            SCOPED_TRACE(save[1]);
            EXPECT_EQ(r.signal, 0) << r.output;
            // One line break in the whole output means one line and nothing beside it.
            EXPECT_EQ(r.Count("\n"), 1) << r.output;
            if (c.showAndResetFail) {
                EXPECT_EQ(r.exitCode, 1) << r.output;
                // rfind with position 0 matches at the very start or not at all, so the line must
                // begin with the prefix.
                EXPECT_EQ(r.output.rfind(where, 0), 0u) << r.output;
            } else {
                EXPECT_EQ(r.exitCode, 0) << r.output;
                EXPECT_NE(r.output.find("no saved progress"), std::string::npos) << r.output;
            }
        }
        const FolderSnapshot after(dir_.path());
        EXPECT_EQ(after, before) << "before:\n"
                                 << before.Describe() << "after:\n"
                                 << after.Describe();
    }
    // Removing a folder recursively means listing it, which mode 0 denies to an ordinary owner.
    // "locked" is readable and empty, so it can stay as it is.
    fs::permissions(dir_.path() / "closed", fs::perms(0755));
}

// The store is unwritable in two ways: the file is read-only in an open folder, or the file is
// writable in a folder that takes no new files. The game must still load the values.
TEST_F(MainTest, ReadOnlySavesAreReadNeverMovedAndTheGameSaysSoOnce) {
    const struct {
        const char* name;
        fs::perms file, folder;
    } cases[] = {
        {"file mode 444", fs::perms(0444), fs::perms(0777)},
        {"read-only folder", fs::perms(0666), fs::perms(0555)},
    };
    // Both cases depend on modes, so the test stops here instead of skipping single cases.
    ASSERT_TRUE(CanRunAsPlayer()) << "cannot run as an ordinary account, so modes do not apply";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_.path() / c.name;
        {
            engine::PrefsStore store(data / "prefs.db");
            store.SetInt("CashPrefs", 777);
            store.SetInt("LevelsPrefs", 9);
        }
        // The modes are tightened after the block above has closed the store, since writing the
        // two values needs write access.
        fs::permissions(data / "prefs.db", c.file);
        fs::permissions(data, c.folder);
        const FolderSnapshot before(dir_.path());

        const ProgramRun::Result play = Play(data, true);
        EXPECT_EQ(play.exitCode, 0) << play.output;
        EXPECT_EQ(play.Count("progress cannot be saved this run"), 1) << play.output;
        // A store that cannot be written is not a damaged one, so it must not be set aside.
        EXPECT_EQ(play.Count("moved it to"), 0) << play.output;
        EXPECT_EQ(play.Count("[error]"), 0) << play.output;
        EXPECT_NE(play.output.find("CashPrefs int 777"), std::string::npos) << play.output;

        const ProgramRun::Result show = Run({"save", "show", "--data-dir", data.string()}, true);
        EXPECT_EQ(show.exitCode, 0) << show.output;
        EXPECT_NE(show.output.find("CashPrefs int 777\n"), std::string::npos) << show.output;
        EXPECT_NE(show.output.find("LevelsPrefs int 9\n"), std::string::npos) << show.output;

        const FolderSnapshot after(dir_.path());
        EXPECT_EQ(after, before) << "before:\n"
                                 << before.Describe() << "after:\n"
                                 << after.Describe();
        // Files can be removed from a folder only while it is writable, whatever their own modes
        // are.
        fs::permissions(data, fs::perms(0755));
    }
}

TEST_F(MainTest, DamagedStoreGoesAsideWithItsCompanionsAndNoneStayBesideTheFreshOne) {
    const fs::path data = dir_.path() / "save";
    {
        engine::PrefsStore store(data / "prefs.db");
        // 300 values of 200 characters make at least 60,000 bytes, so cutting the file in half
        // below loses real content.
        for (int n = 0; n < 300; ++n)
            store.SetString("k" + std::to_string(n), std::string(200, 'x'));
    }
    fs::resize_file(data / "prefs.db", fs::file_size(data / "prefs.db") / 2);
    // The companions get known text, so that the log can be recognised later under its new name.
    std::ofstream(data / "prefs.db-wal", std::ios::binary) << "the damaged store's log";
    std::ofstream(data / "prefs.db-shm", std::ios::binary) << "the damaged store's index";
    // Read after the cut and before the run: these are the bytes the file set aside must still
    // have.
    const std::string store = ReadBytes(data / "prefs.db");

    const ProgramRun::Result play = Play(data);
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(play.Count("moved it to"), 1) << play.output;

    std::vector<std::string> names;
    fs::path aside;
    for (const auto& f : fs::directory_iterator(data)) {
        const std::string name = f.path().filename().string();
        names.push_back(name);
        // Three files share the damaged prefix; the one without a companion's ending is the store
        // itself.
        if (name.rfind("prefs.db.damaged-", 0) == 0 && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            aside = f.path();
    }
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(aside.empty()) << FolderSnapshot(data).Names();
    const std::string a = aside.filename().string();
    // "prefs.db" sorts first because the other names begin with it, and "-shm" comes before
    // "-wal". Comparing the whole list also proves that no old log or index lies beside the fresh
    // store, where SQLite would take it for its own.
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.db", a, a + "-shm", a + "-wal"}));
    EXPECT_EQ(ReadBytes(aside), store);
    EXPECT_EQ(ReadBytes(fs::path(aside) += "-wal"), "the damaged store's log");
    // The damaged store held k0 to k299 and no LevelsPrefs, so the 1 does not come from it.
    EXPECT_EQ(engine::PrefsStore(data / "prefs.db").GetInt("LevelsPrefs"), 1);
}

TEST_F(MainTest, StoreLockedByAnotherProgramIsLeftAloneWithOneLine) {
    const fs::path data = dir_.path() / "save";
    { engine::PrefsStore(data / "prefs.db").SetInt("CashPrefs", 777); }
    ProgramRun::Result play;
    {
        // Exclusive locking keeps even readers out until the connection closes.
        testing_support::RawSqlite other(data / "prefs.db");
        // In exclusive locking mode SQLite keeps the lock after COMMIT, so `other` has to stay in
        // scope while the game runs.
        ASSERT_EQ(other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"), 0);
        play = Play(data);
    }

    EXPECT_EQ(play.exitCode, 1) << play.output;
    EXPECT_EQ(play.Count("kerbside: "), 1) << play.output;
    EXPECT_NE(
        play.output.find("kerbside: cannot use saved progress at " + (data / "prefs.db").string() +
                         ": another program holds a lock on it"),
        std::string::npos)
        << play.output;
    EXPECT_EQ(FolderSnapshot(data).Names(), "prefs.db ");
    // Opened after `other` has closed; before that the lock would keep this connection out as
    // well.
    EXPECT_EQ(engine::PrefsStore(data / "prefs.db").GetInt("CashPrefs"), 777);
}

TEST_F(MainTest, SecondsThatNeverEndOrMeanNothingAreRefusedWithTheUsage) {
    const struct {
        std::vector<std::string> before;  // the option comes last
        // "2s" begins with a valid number, so a parser that stops at the first odd character would
        // take it for 2. "nan" is false in every ordered comparison and can slip through a plain
        // range check.
        std::vector<const char*> refused;
    } options[] = {
        {{"--headless", "--seconds"},
         {"nan", "-nan", "inf", "-inf", "1e30", "3601", "0", "-1", "", "2s"}},
        {{"--screenshot", "shot.png", "--after"}, {"nan", "inf", "1e30", "3601", "-1", "", "x"}},
    };
    for (const auto& option : options) {
        for (const char* value : option.refused) {
            std::vector<std::string> args = option.before;
            args.push_back(value);
            SCOPED_TRACE(option.before.back() + " '" + value + "'");
            const ProgramRun::Result r = Run(args);
            // Exit code 2 stands for a wrong command line, as opposed to 1 for a store that cannot
            // be used.
            EXPECT_EQ(r.exitCode, 2) << r.output;
            EXPECT_NE(r.output.find("kerbside: " + option.before.back() + " needs a number of"),
                      std::string::npos)
                << r.output;
            EXPECT_NE(r.output.find("usage: kerbside"), std::string::npos) << r.output;
            EXPECT_EQ(r.Count("scene loaded"), 0) << r.output;  // nothing ran
            EXPECT_FALSE(fs::exists(dir_.path() / "shot.png"));
        }
    }
}

}  // namespace
