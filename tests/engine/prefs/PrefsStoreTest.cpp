/*
 * Exercises the saved-progress store on real files: values and types, damaged or foreign files,
 * read-only use, locks and several writers at once. Each test gets a temporary folder of its own,
 * and the store's path lies in a subfolder that is not there at first. Files the store did not
 * write are made with raw bytes or plain SQLite, and results are checked by reopening, by byte
 * comparison or by folder snapshots. A file is usually prepared and closed before the store opens
 * it, because open connections hold locks and keep companion files. Tests that need another user
 * or another writer fork a child process.
 */
#include "engine/prefs/PrefsStore.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRun.h"
#include "support/RawSqlite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Type = PrefsStore::Type;

// Gives an empty string for a file that is missing as well as for an empty one, so callers that
// depend on the contents check for that.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier contents. The stream is a temporary, so the file is flushed and closed by
// the end of the statement.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Appends to the name itself, as SQLite does for its companions: prefs.db becomes prefs.db-wal,
// where the / operator would give a file inside a folder called prefs.db.
fs::path WithSuffix(fs::path p, const char* suffix) {
    return p += suffix;
}

// Runs fixed SQL on a file with plain SQLite, to build files this store did not
// write. With keepWal the WAL is left next to the file, as after a crash.
void RawSql(const fs::path& file, const char* sql, bool keepWal = false) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the WAL into the database and deletes it; this
    // setting stops that.
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text is copied before SQLite's buffer is freed, and the connection is closed before the
    // check, because a failed ASSERT leaves the function at once.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns "ok" for a sound database, otherwise the first problem SQLite reports, or "cannot open".
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Opened without the create flag, so that checking a missing file does not make an empty one,
    // which would count as sound.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
                // A non-zero result makes sqlite3_exec stop asking for rows. Its return code is
                // then an abort, which is why it is not looked at.
                return 1;  // the first row says it all
            },
            &result, nullptr);
    }
    // Needed after a failed open too, since SQLite may still have handed out a handle; closing a
    // null one does nothing.
    sqlite3_close(db);
    return result;
}

// The options for tests that run into a lock: the given access and a short wait.
PrefsStore::Options Quick(PrefsStore::Access access = PrefsStore::Access::ReadWrite) {
    // A short wait keeps the locked cases fast; the behaviour is the same.
    return {access, 100};
}

PrefsStore::Options ForReading() {
    return Quick(PrefsStore::Access::ReadOnly);
}

// What opening a store at `file` throws; "opened" when it opens.
std::string OpenFailure(const fs::path& file, const PrefsStore::Options& options) {
    // Only std::runtime_error counts as a refusal; any other exception goes on to the test and
    // fails it. When the open succeeds, the store is closed again before the return.
    try {
        PrefsStore store(file, options);
        return "opened";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

// The files in `folder` whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    // rfind with position 0 can match only at the very start. With the prefix "prefs.db." this
    // finds files put aside, such as prefs.db.reset-..., but not prefs.db itself or prefs.db-wal.
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().rfind(prefix, 0) == 0) found.push_back(f.path());
    return found;
}

// Runs `check` in a child process, as the unprivileged user "nobody" when the
// tests run as root (root ignores file modes), and returns what it reported.
// `dropped` is false when the child could not become that user.
std::string AsPlayer(const std::function<std::string()>& check, bool& dropped) {
    // The user is looked up before the fork. If there is no such entry, 65534 is used, the usual
    // number for an unprivileged user.
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    // A process that has given up root cannot get it back, so the change is made in a child and
    // the test itself keeps its rights.
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(out[0]);
        std::string report;
        // The order matters: groups first, then the group id, the user id last, because without
        // root the process may no longer change its groups. When not run as root nothing needs to
        // be dropped.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
                               setresuid(uid, uid, uid) != 0)) {
            // A single byte that no check reports, used to tell the parent that the user could not
            // be changed.
            report = "\x01";
        } else {
            try {
                report = check();
            } catch (const std::exception& e) {
                // The exception becomes text here; it must not travel up into the test framework's
                // code in the child.
                report = std::string("threw: ") + e.what();
            }
        }
        const ssize_t written = write(out[1], report.data(), report.size());
        // _exit skips the exit handlers and buffered output inherited from the parent, so nothing
        // is run or printed twice. An empty report is a success: write returns 0, which equals its
        // size.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent has to close its own writing end, or the read below would wait for ever for the
    // end of the data.
    close(out[1]);
    std::string report;
    char buf[512];
    // Reads to the end before waiting for the child. The other way round, a report larger than the
    // pipe's buffer would leave both waiting for each other.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Decided before the note on a failed child is added, as that would change the report and hide
    // the marker.
    dropped = report != "\x01";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child failed)";
    return dropped ? report : "";
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so pattern holds the real
        // folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // A folder that does not exist yet: opening must create it.
        file_ = dir_ / "save" / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsStoreTest, FreshStoreCreatesFoldersAndReadsFallbacks) {
    LogCapture log;
    PrefsStore store(file_);
    EXPECT_TRUE(fs::is_regular_file(file_));
    EXPECT_EQ(store.File(), file_);
    EXPECT_FALSE(store.RecoveredFrom().has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Without a fallback argument the result is 0, 0.0 or an empty string.
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.TypeOf("missing").has_value());
    // Asking for a missing key must not create it.
    EXPECT_TRUE(store.All().empty());
}

TEST_F(PrefsStoreTest, ReadOfAnotherTypeGivesFallback) {
    PrefsStore store(file_);
    store.SetInt("i", 5);
    store.SetFloat("f", 1.5f);
    // A text that looks like a number, to show that GetInt does not convert it.
    store.SetString("t", "12");

    const struct {
        const char* key;
        Type type;
    } cases[] = {{"i", Type::Int}, {"f", Type::Float}, {"t", Type::Text}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.TypeOf(c.key), c.type);
        // Only the getter that matches the stored type returns the value; the two others return
        // their fallbacks.
        EXPECT_EQ(store.GetInt(c.key, -9), c.type == Type::Int ? 5 : -9);
        EXPECT_EQ(store.GetFloat(c.key, -9.0f), c.type == Type::Float ? 1.5f : -9.0f);
        EXPECT_EQ(store.GetString(c.key, "fb"), c.type == Type::Text ? "12" : "fb");
    }
}

TEST_F(PrefsStoreTest, SetReplacesValueAndType) {
    PrefsStore store(file_);
    store.SetInt("k", 5);
    store.SetString("k", "x");
    EXPECT_EQ(store.TypeOf("k"), Type::Text);
    EXPECT_EQ(store.GetString("k"), "x");
    EXPECT_EQ(store.GetInt("k", -1), -1);

    store.SetFloat("k", 0.5f);
    EXPECT_EQ(store.TypeOf("k"), Type::Float);
    EXPECT_EQ(store.GetFloat("k"), 0.5f);
    EXPECT_EQ(store.GetString("k", "fb"), "fb");
    // A key has one entry whatever its type, so three writes of different types leave a single
    // one.
    EXPECT_EQ(store.All().size(), 1u);
}

TEST_F(PrefsStoreTest, ValuesAndOddKeysSurviveReopenExactly) {
    const std::vector<int> ints = {INT_MIN, -1, 0, 1, 42, INT_MAX};
    const std::vector<float> floats = {0.17f,
                                       -0.0f,
                                       1e-30f,
                                       std::numeric_limits<float>::denorm_min(),
                                       FLT_MAX,
                                       -FLT_MAX,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // Used both as keys and as values: nothing here may be read as SQL.
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            "it's \"quoted\"",
                                            "x'); DROP TABLE prefs; --",
                                            "B\xc3\xbcrger \xf0\x9f\x9a\x8c",
                                            std::string("nul\0inside", 10),
                                            "\xff\xfe not utf-8",
                                            std::string(100000, 'z')};

    // Run on the store that wrote the values and again after reopening, so a value that was right
    // only in memory would be noticed.
    auto check = [&](const PrefsStore& store) {
        for (std::size_t n = 0; n < ints.size(); ++n)
            EXPECT_EQ(store.GetInt("int." + std::to_string(n)), ints[n]) << n;
        for (std::size_t n = 0; n < floats.size(); ++n) {
            // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("float." + std::to_string(n))),
                      std::bit_cast<std::uint32_t>(floats[n]))
                << floats[n];
        }
        for (std::size_t n = 0; n < texts.size(); ++n) {
            EXPECT_EQ(store.GetString("text." + std::to_string(n)), texts[n]) << n;
            // Each text was also used as a key with its index as the value. Two keys that were cut
            // short or merged, for instance at the embedded zero byte, would give a wrong number
            // here.
            EXPECT_EQ(store.GetInt(texts[n], -1), static_cast<int>(n)) << n;
        }
        // NaN is unequal to itself, so it needs isnan. The fallback is 1.0, which means a missing
        // value could not pass.
        EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
        EXPECT_EQ(store.TypeOf("nan"), Type::Float);
        // That is 6 ints, 8 floats, 8 texts as values and 8 as keys, and the NaN: 31 entries.
        EXPECT_EQ(store.All().size(), ints.size() + floats.size() + 2 * texts.size() + 1);
    };

    {
        PrefsStore store(file_);
        for (std::size_t n = 0; n < ints.size(); ++n)
            store.SetInt("int." + std::to_string(n), ints[n]);
        for (std::size_t n = 0; n < floats.size(); ++n)
            store.SetFloat("float." + std::to_string(n), floats[n]);
        for (std::size_t n = 0; n < texts.size(); ++n) {
            store.SetString("text." + std::to_string(n), texts[n]);
            // The text goes in as a key here, including the empty one and the one made of 100000
            // characters.
            store.SetInt(texts[n], static_cast<int>(n));
        }
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        check(store);
    }
    LogCapture log;
    PrefsStore reopened(file_);
    EXPECT_FALSE(reopened.RecoveredFrom().has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    check(reopened);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsStoreTest, AllIsSortedByBytesWithTypes) {
    PrefsStore store(file_);
    store.SetString("zeta", "last");
    store.SetFloat("\xc3\xa9t\xc3\xa9", 0.25f);  // high bytes sort after ASCII
    store.SetInt("alpha", 3);
    store.SetInt("Alpha", 2);
    store.SetString("al", "short");
    store.SetFloat("alpha.2", 0.17f);

    // By bytes, capitals come before small letters, and a key comes before a longer one that
    // begins with it: Alpha, al, alpha, alpha.2.
    const std::vector<PrefsStore::Entry> all = store.All();
    const std::vector<std::string> keys = {"Alpha",   "al",   "alpha",
                                           "alpha.2", "zeta", "\xc3\xa9t\xc3\xa9"};
    ASSERT_EQ(all.size(), keys.size());
    for (std::size_t n = 0; n < keys.size(); ++n) EXPECT_EQ(all[n].key, keys[n]) << n;

    EXPECT_EQ(all[0].type, Type::Int);
    EXPECT_EQ(all[0].intValue, 2);
    EXPECT_EQ(all[1].type, Type::Text);
    EXPECT_EQ(all[1].textValue, "short");
    EXPECT_EQ(all[3].type, Type::Float);
    EXPECT_EQ(all[3].floatValue, 0.17f);
    EXPECT_EQ(all[5].floatValue, 0.25f);

    EXPECT_STREQ(PrefsStore::TypeName(Type::Int), "int");
    EXPECT_STREQ(PrefsStore::TypeName(Type::Float), "float");
    EXPECT_STREQ(PrefsStore::TypeName(Type::Text), "text");
}

// Each case leaves something at the store's path that must not be used.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    // True when make leaves a -wal file next to the database, which then has to move along with
    // it.
    bool leavesWal = false;
};

class PrefsStoreDamageTest : public PrefsStoreTest,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(file_);
    const std::string original = ReadBytes(file_);
    // Makes sure that the case produced a file; comparing two empty strings later would prove
    // nothing.
    ASSERT_FALSE(original.empty());
    const fs::path wal = WithSuffix(file_, "-wal");
    ASSERT_EQ(fs::exists(wal), GetParam().leavesWal);
    const std::string originalWal = ReadBytes(wal);

    LogCapture log;
    {
        PrefsStore store(file_);
        // An ASSERT, because the line after it reads the optional.
        ASSERT_TRUE(store.RecoveredFrom().has_value());
        const fs::path aside = *store.RecoveredFrom();
        EXPECT_EQ(aside.parent_path(), file_.parent_path());
        // The name carries eight and six digits, and a further number where one is needed to keep
        // names apart.
        EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                     std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)")))
            << aside;
        // The damaged file has to be kept byte for byte, so that it can still be examined or
        // rescued.
        EXPECT_EQ(ReadBytes(aside), original);
        if (GetParam().leavesWal) {
            EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), originalWal);
        }

        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(file_.string() + " could not be opened"));
        EXPECT_TRUE(log.Contains("moved it to " + aside.string()));

        EXPECT_TRUE(store.All().empty());
        store.SetInt("after", 1);
        EXPECT_EQ(store.GetInt("after"), 1);
    }
    PrefsStore reopened(file_);
    EXPECT_FALSE(reopened.RecoveredFrom().has_value());
    EXPECT_EQ(reopened.GetInt("after"), 1);
    // Still the one error from the first opening: the fresh store is a normal one and opens
    // without a message.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

const DamageCase kDamageCases[] = {
    {"RandomBytes",
     [](const fs::path& f) {
         // The fixed seed gives the same bytes in each run.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         WriteBytes(f, bytes);
     }},
    {"TextFile", [](const fs::path& f) { WriteBytes(f, "volume=7\nbus=\"city\"\n"); }},
    {"TruncatedStore",
     [](const fs::path& f) {
         {
             PrefsStore store(f);
             // 300 values of about 200 bytes make a file of more than 60000 bytes, spread over
             // many pages. Cutting it in half keeps a valid header but loses pages that it still
             // counts.
             for (int n = 0; n < 300; ++n)
                 store.SetString("k" + std::to_string(n), "v" + std::string(200, 'x'));
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"ForeignTables",
     [](const fs::path& f) {
         // A sound SQLite database, but without the store's table; being readable is not enough to
         // be accepted.
         RawSql(f, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a');");
     }},
    {"WrongColumns",
     [](const fs::path& f) {
         // Here the table name fits and only the columns differ, since the type column is absent.
         RawSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 1;");
     }},
    {"WrongVersion",
     [](const fs::path& f) {
         {
             PrefsStore store(f);
             store.SetInt("k", 1);
         }
         // The table is the store's own and only the version number is changed, after the block
         // above has closed the store.
         RawSql(f, "PRAGMA user_version = 7;");
     }},
    {"ForeignDatabaseWithLiveWal",
     [](const fs::path& f) {
         // The data is still in the WAL when the connection closes, so the main file alone would
         // not show what the database holds.
         RawSql(f,
                "PRAGMA journal_mode = WAL; CREATE TABLE players (name TEXT);"
                "INSERT INTO players VALUES ('a');",
                true);
     },
     true},
};

TEST_P(PrefsStoreDamageTest, ReadOnlyOpenReportsTheDamageAndLeavesEveryFileAsItWas) {
    GetParam().make(file_);
    // Taken before the open, so that it also shows a file that was created, renamed or written to
    // during the attempt.
    const testing_support::FolderSnapshot before(dir_);
    const std::string failure = OpenFailure(file_, ForReading());
    // A result of 0 means that the message starts with this text. The cause follows it and differs
    // from case to case.
    EXPECT_EQ(
        failure.rfind("cannot use saved progress at " + file_.string() + ": it is damaged", 0), 0u)
        << failure;
    EXPECT_NE(failure.find("left as it is"), std::string::npos) << failure;
    const testing_support::FolderSnapshot after(dir_);
    EXPECT_EQ(after, before) << "before:\n" << before.Describe() << "after:\n" << after.Describe();
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsStoreTest, DamagedFileTakesItsSiblingsAlong) {
    WriteBytes(file_, "not a database at all, just words");
    WriteBytes(WithSuffix(file_, "-wal"), "old wal bytes");
    WriteBytes(WithSuffix(file_, "-shm"), "old shm bytes");

    // Opening must take the companion files away as well: SQLite looks for a WAL by name, and an
    // old one would sit beside the new database.
    PrefsStore store(file_);
    ASSERT_TRUE(store.RecoveredFrom().has_value());
    const fs::path aside = *store.RecoveredFrom();
    EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), "old wal bytes");
    EXPECT_EQ(ReadBytes(WithSuffix(aside, "-shm")), "old shm bytes");
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k"), 3);
}

TEST_F(PrefsStoreTest, RepeatedRecoveryNeverOverwritesAnEarlierAsideFile) {
    std::vector<fs::path> asides;
    for (int round = 0; round < 3; ++round) {
        // The store of the round before is closed by now, so the path can be filled with garbage
        // again.
        WriteBytes(file_, "garbage round " + std::to_string(round));
        PrefsStore store(file_);
        ASSERT_TRUE(store.RecoveredFrom().has_value());
        asides.push_back(*store.RecoveredFrom());
    }
    // The rounds are quick enough to fall within the same second, where the time in the name does
    // not tell the files apart. The contents and the pairwise comparison show that each still got
    // its own.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ReadBytes(asides[round]), "garbage round " + std::to_string(round));
        for (int other = 0; other < round; ++other) EXPECT_NE(asides[round], asides[other]);
    }
}

TEST_F(PrefsStoreTest, ResetAsideKeepsOldDataAsideAndStartsEmpty) {
    PrefsStore store(file_);
    store.SetInt("level", 4);
    store.SetFloat("volume", 0.17f);
    store.SetString("name", "Ada");

    LogCapture log;
    const fs::path aside = store.ResetAside();
    // A reset was asked for, so it is logged as information and not as an error.
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(aside.string()));
    // RecoveredFrom reports damage found on opening; a reset does not count as that.
    EXPECT_FALSE(store.RecoveredFrom().has_value());

    // The same store object goes on working, now with a new file at the old path.
    EXPECT_TRUE(store.All().empty());
    store.SetInt("after", 1);

    // The main aside file must hold everything by itself, without its WAL.
    const fs::path copy = dir_ / "copy.db";
    // Only the main file is copied, so anything still left in a WAL would be missing from the
    // copy.
    fs::copy_file(aside, copy);
    for (const fs::path& p : {aside, copy}) {
        SCOPED_TRACE(p);
        PrefsStore old(p);
        EXPECT_FALSE(old.RecoveredFrom().has_value());
        EXPECT_EQ(old.GetInt("level"), 4);
        EXPECT_EQ(old.GetFloat("volume"), 0.17f);
        EXPECT_EQ(old.GetString("name"), "Ada");
        EXPECT_FALSE(old.HasKey("after"));
    }
    PrefsStore fresh(file_);
    // The write made after the reset went to the new file and to nothing else.
    ASSERT_EQ(fresh.All().size(), 1u);
    EXPECT_EQ(fresh.GetInt("after"), 1);
}

TEST_F(PrefsStoreTest, ThrowsWhenNoStoreCanBeMade) {
    WriteBytes(dir_ / "blocker", "a file where a folder should be");
    try {
        PrefsStore store(dir_ / "blocker" / "prefs.db");
        FAIL() << "opened a store under a regular file";
    } catch (const std::runtime_error& e) {
        // The message has to name the part of the path that is in the way.
        EXPECT_NE(std::string(e.what()).find("blocker"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should be");
}

TEST_F(PrefsStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    {
        PrefsStore a(file_);
        PrefsStore b(file_);
        for (int n = 0; n < 50; ++n) {
            // The writes take turns, so each store has to notice again and again that the other
            // one has changed the file.
            a.SetInt("a." + std::to_string(n), n);
            b.SetInt("b." + std::to_string(n), -n);
        }
        EXPECT_EQ(a.GetInt("b.7"), -7);
        EXPECT_EQ(b.GetInt("a.7"), 7);
        b.SetString("a.0", "taken over");
        EXPECT_EQ(a.TypeOf("a.0"), Type::Text);
    }
    PrefsStore reopened(file_);
    // 50 keys from each store; a.0 was overwritten, not added.
    EXPECT_EQ(reopened.All().size(), 100u);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsStoreTest, SecondStoreInOneProcessLeavesTheFirstOnesLocksAlone) {
    LogCapture log;
    // POSIX file locks belong to the process and not to the descriptor that took them. A second
    // store in the same process can therefore release the locks of the first without meaning to.
    PrefsStore first(file_);
    first.SetInt("first", 1);
    // Opening looks at the file's header; doing that through a descriptor of
    // its own would drop every lock `first` holds as soon as it is closed.
    { PrefsStore(file_).SetInt("second", 2); }
    // Another program (the game, started and ended) would then believe itself
    // the last user and delete the log and index `first` is still writing to.
    const testing_support::ProgramRun::Result other = testing_support::ProgramRun::Run(
        {"--headless", "--stop-at-menu", "--data-dir", file_.parent_path().string()});
    // Ends the test here if the program failed, since the checks below depend on what it wrote.
    ASSERT_EQ(other.exitCode, 0) << other.output;

    first.SetInt("first", 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    PrefsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("first"), 4);
    EXPECT_EQ(reopened.GetInt("second"), 2);
    // This value was written by neither store here, so it shows that the other program really
    // worked on the same file.
    EXPECT_EQ(reopened.GetInt("LevelsPrefs"), 1);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsStoreTest, ParentAndChildProcessWritingAtOnceKeepEverything) {
    constexpr int kWrites = 200;
    // The pipe is the starting signal: the child waits in read until the parent sends a byte.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test framework.
        close(go[1]);
        char byte = 0;
        // read returns 1 once the byte arrives. If the parent closes the pipe without sending it,
        // read returns 0 and the child ends with code 3.
        int code = read(go[0], &byte, 1) == 1 ? 0 : 3;
        try {
            PrefsStore store(file_);
            for (int n = 0; n < kWrites; ++n) store.SetInt("child." + std::to_string(n), n);
            // Finding the half-made file of the other process must not be taken for damage. The
            // exit codes keep the causes apart: 2 for an exception, 3 for a missing signal, 4 for
            // a recovery.
            if (store.RecoveredFrom().has_value()) code = 4;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            code = 2;
        }
        // Leaves without running the parent's exit handlers or the fixture's TearDown, which would
        // delete the folder while the parent still uses it.
        _exit(code);
    }
    close(go[0]);
    LogCapture log;
    // Both processes create the same brand-new file at the same moment.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    // The error is kept for later instead of ending the test here, so that the child is still
    // waited for.
    std::string parentError;
    try {
        PrefsStore store(file_);
        for (int n = 0; n < kWrites; ++n) store.SetString("parent." + std::to_string(n), "p");
    } catch (const std::exception& e) {
        parentError = e.what();
    }
    // Reap the child before any check can end the test and remove its folder.
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(parentError, "");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    PrefsStore reopened(file_);
    // 200 keys from each process, 400 in all; a smaller number would mean lost writes.
    EXPECT_EQ(reopened.All().size(), 2u * kWrites);
    for (int n = 0; n < kWrites; ++n) {
        EXPECT_EQ(reopened.GetInt("child." + std::to_string(n), -1), n);
        EXPECT_EQ(reopened.GetString("parent." + std::to_string(n)), "p");
    }
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsStoreTest, ReadOnlyOpenReadsEverythingAndChangesNoFile) {
    {
        PrefsStore store(file_);
        store.SetInt("CashPrefs", 777);
        store.SetFloat("MusicVolPrefs", 0.5f);
        store.SetString("VehicleRewardTypePV1", "TryableVehicle");
    }
    // Taken after the writing store has closed, when the folder has come to rest.
    const testing_support::FolderSnapshot before(dir_);
    LogCapture log;
    {
        PrefsStore store(file_, ForReading());
        EXPECT_TRUE(store.ReadOnly());
        EXPECT_FALSE(store.ReadOnlyReason().empty());
        EXPECT_EQ(store.GetInt("CashPrefs"), 777);
        EXPECT_EQ(store.GetFloat("MusicVolPrefs"), 0.5f);
        EXPECT_EQ(store.GetString("VehicleRewardTypePV1"), "TryableVehicle");
        EXPECT_EQ(store.All().size(), 3u);
        // Writes to a read-only store are dropped without an exception, and the checks after them
        // still see the old values.
        store.SetInt("CashPrefs", 1);
        store.SetInt("new", 1);
        EXPECT_EQ(store.GetInt("CashPrefs"), 777);
        EXPECT_FALSE(store.HasKey("new"));
        // Unlike a write, a reset is refused with an exception, because its caller expects a file
        // name back.
        EXPECT_THROW(store.ResetAside(), std::runtime_error);
        // Not even SQLite's companion files appear while it is open.
        EXPECT_EQ(testing_support::FolderSnapshot(dir_), before) << before.Describe();
    }
    EXPECT_EQ(testing_support::FolderSnapshot(dir_), before);
    // Read-only access was asked for, so neither opening nor the dropped writes are worth a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_EQ(PrefsStore(file_).GetInt("CashPrefs"), 777);
}

TEST_F(PrefsStoreTest, ReadOnlyOpenOfAMissingStoreThrowsAndCreatesNothing) {
    const std::string failure = OpenFailure(file_, ForReading());
    EXPECT_EQ(failure, "cannot use saved progress at " + file_.string() +
                           ": there is no saved progress there");
    // The missing folder must not be made either, as an ordinary open would do.
    EXPECT_FALSE(fs::exists(file_.parent_path()));
}

TEST_F(PrefsStoreTest, UnwritableFileOrFolderOpensReadOnlyAndNothingMoves) {
    const struct {
        const char* name;
        fs::perms file, folder;
        const char* reason;
    } cases[] = {
        {"read-only file", fs::perms(0444), fs::perms(0777), "the file is not writable"},
        {"read-only folder", fs::perms(0666), fs::perms(0555), "is not writable"},
    };
    // mkdtemp makes a folder that only its owner may enter. The child runs as another user and has
    // to get through it to reach the store.
    fs::permissions(dir_, fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before may have left the folder without write permission, and its files could
        // not be removed then.
        if (fs::exists(file_.parent_path())) fs::permissions(file_.parent_path(), fs::perms(0755));
        fs::remove_all(file_.parent_path());
        {
            PrefsStore store(file_);
            store.SetInt("CashPrefs", 777);
        }
        fs::permissions(file_, c.file);
        fs::permissions(file_.parent_path(), c.folder);
        // Taken after the modes are set, so that the comparison at the end shows only what the
        // child did.
        const testing_support::FolderSnapshot before(dir_);
        bool dropped = true;
        const std::string problems = AsPlayer(
            [&] {
                std::string found;
                LogCapture log;
                // Ordinary access is requested; the store has to find out by itself that it cannot
                // write. In the second case the file is writable but the folder is not, and SQLite
                // needs to create its companion files there.
                PrefsStore store(file_, Quick());
                if (!store.ReadOnly()) found += "not read-only; ";
                // Faults are collected as text because a failed EXPECT in the child would not
                // reach the parent's test result.
                if (store.ReadOnlyReason().find(c.reason) == std::string::npos)
                    found += "reason '" + store.ReadOnlyReason() + "'; ";
                if (store.GetInt("CashPrefs") != 777) found += "cash lost; ";
                store.SetInt("CashPrefs", 1);
                if (store.GetInt("CashPrefs") != 777) found += "wrote; ";
                if (store.RecoveredFrom()) found += "moved aside; ";
                if (log.Count(LogLevel::Error) != 0) found += "logged an error; ";
                return found;
            },
            dropped);
        // Without the change of user root would ignore the modes, and the checks would fail for no
        // good reason.
        if (!dropped) GTEST_SKIP() << "cannot run as another user here, so modes cannot be tried";
        EXPECT_EQ(problems, "");
        EXPECT_EQ(testing_support::FolderSnapshot(dir_), before) << before.Describe();
    }
    // Gives the folder its write permission back so that TearDown can empty it.
    fs::permissions(file_.parent_path(), fs::perms(0755));
}

TEST_F(PrefsStoreTest, UnusablePathThrowsOneLineAndCreatesNothing) {
    WriteBytes(dir_ / "blocker", "a file where a folder should be");
    // Makes a folder at the very path where the last case expects its database.
    fs::create_directories(dir_ / "save" / "prefs.db");
    const struct {
        const char* name;
        fs::path file;
        const char* why;
    } cases[] = {
        {"file as the folder", dir_ / "blocker" / "prefs.db", "blocker is a file, not a folder"},
        {"file as a parent", dir_ / "blocker" / "inner" / "prefs.db",
         "blocker is a file, not a folder"},
        {"name too long", dir_ / "new" / std::string(300, 'a') / "prefs.db",
         "is longer than 255 characters"},
        {"store is a folder", dir_ / "save" / "prefs.db", "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::FolderSnapshot before(dir_);
        // Both kinds of access must give the same explanation, although only one of them would
        // create anything.
        for (const PrefsStore::Access access :
             {PrefsStore::Access::ReadWrite, PrefsStore::Access::ReadOnly}) {
            const std::string failure = OpenFailure(c.file, Quick(access));
            EXPECT_EQ(failure.rfind("cannot use saved progress at " + c.file.string() + ": ", 0),
                      0u)
                << failure;
            EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
            // The message is to be shown as one line, so it must not contain a line break.
            EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
        }
        EXPECT_EQ(testing_support::FolderSnapshot(dir_), before);
    }
}

TEST_F(PrefsStoreTest, StoreLockedByAnotherProgramIsNeverMovedAside) {
    {
        PrefsStore store(file_);
        store.SetInt("CashPrefs", 777);
    }
    {
        // Exclusive locking keeps even readers out until the connection closes.
        testing_support::RawSqlite other(file_);
        ASSERT_EQ(other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"),
                  SQLITE_OK);
        using testing_support::FolderSnapshot;
        // Only names are compared. Reading the contents would open and close the database in this
        // process, and closing it drops the POSIX locks that `other` is holding.
        const std::string names = FolderSnapshot(dir_, FolderSnapshot::Contents::Skip).Names();
        const std::string failure = OpenFailure(file_, Quick());
        // A locked file cannot be examined, and that must be reported as a lock instead of being
        // taken for damage.
        EXPECT_NE(failure.find("another program holds a lock on it"), std::string::npos) << failure;
        EXPECT_EQ(FolderSnapshot(dir_, FolderSnapshot::Contents::Skip).Names(), names);
        EXPECT_TRUE(FilesStartingWith(file_.parent_path(), "prefs.db.").empty());
    }
    // The lock ended with the block above, and the same file opens with its old value.
    PrefsStore reopened(file_, Quick());
    EXPECT_FALSE(reopened.RecoveredFrom().has_value());
    EXPECT_EQ(reopened.GetInt("CashPrefs"), 777);
}

TEST_F(PrefsStoreTest, NewFileLockedByItsCreatorIsNotMovedAside) {
    fs::create_directories(file_.parent_path());
    {
        // Another program has just made the file and holds it while it sets it up.
        testing_support::RawSqlite other(file_);
        // Takes the write lock on a file that is still empty, the state in which another program's
        // new database can be found.
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE;"), SQLITE_OK);
        const std::string failure = OpenFailure(file_, Quick());
        EXPECT_NE(failure.find("another program holds a lock on it"), std::string::npos) << failure;
        EXPECT_TRUE(FilesStartingWith(file_.parent_path(), "prefs.db.").empty());
        // Completes the creator's work: after the commit the file holds a table which is not the
        // store's.
        ASSERT_EQ(other.Exec("CREATE TABLE mine (a); COMMIT;"), SQLITE_OK);
    }
    // Still the creator's file: a foreign one, which only now goes aside.
    PrefsStore store(file_, Quick());
    ASSERT_TRUE(store.RecoveredFrom().has_value());
    // The file put aside is still a database that SQLite can open.
    EXPECT_NE(testing_support::RawSqlite(*store.RecoveredFrom()).Quoted("x"), "cannot open");
}

TEST_F(PrefsStoreTest, WriteWhileAnotherProgramHoldsTheWriteLockIsReportedAndLosesNothing) {
    {
        PrefsStore store(file_);
        store.SetInt("CashPrefs", 777);
    }
    // The short wait matters here, because the failing write below waits for its full length.
    PrefsStore store(file_, Quick());
    LogCapture log;
    {
        testing_support::RawSqlite other(file_);
        // Takes the write lock and adds a row without committing it, so `store` must not see that
        // row.
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 0, 1);"),
                  SQLITE_OK);
        EXPECT_EQ(store.GetInt("CashPrefs"), 777);  // WAL readers are not kept waiting
        store.SetInt("CashPrefs", 800);             // waits out the lock, then gives up
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("could not save 'CashPrefs' to saved progress at " +
                                 file_.string() + ": database is locked"));
        // The value that could not be saved must not linger in memory either, or the game would
        // show progress which is not in the file.
        EXPECT_EQ(store.GetInt("CashPrefs"), 777);
        ASSERT_EQ(other.Exec("ROLLBACK;"), SQLITE_OK);
    }
    EXPECT_TRUE(FilesStartingWith(file_.parent_path(), "prefs.db.").empty());
    // The store recovers by itself: once the lock is gone the next write succeeds without
    // reopening.
    store.SetInt("CashPrefs", 801);
    EXPECT_EQ(PrefsStore(file_).GetInt("CashPrefs"), 801);
    // The other program rolled its row back, so nothing of it is left.
    EXPECT_FALSE(store.HasKey("other"));
}

TEST_F(PrefsStoreTest, ResetAsideRefusesWhileAnotherStoreHasTheFileOpen) {
    PrefsStore game(file_);
    game.SetInt("CashPrefs", 777);
    {
        PrefsStore command(file_);
        try {
            // Moving the file now would leave `game` writing to a file that is no longer at the
            // path, and its later progress would be lost.
            command.ResetAside();
            ADD_FAILURE() << "reset a store another store has open";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("open in another program"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(command.GetInt("CashPrefs"), 777);  // the refusing store still works
    }
    // The first store must be untouched by the refused reset, and a new store reads what it
    // writes.
    game.SetInt("CashPrefs", 778);
    EXPECT_TRUE(FilesStartingWith(file_.parent_path(), "prefs.db.").empty());
    EXPECT_EQ(PrefsStore(file_).GetInt("CashPrefs"), 778);

    // Alone, the reset goes ahead, and names the old file for what it is.
    const fs::path aside = game.ResetAside();
    // The name says reset here, where a file found faulty gets damaged, so the two can be told
    // apart in the folder.
    EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                 std::regex(R"(prefs\.db\.reset-\d{8}-\d{6}(-\d+)?)")))
        << aside;
    EXPECT_EQ(PrefsStore(aside).GetInt("CashPrefs"), 778);
    // The same object now reads from the new, empty file.
    EXPECT_FALSE(game.HasKey("CashPrefs"));
}

TEST_F(PrefsStoreTest, UnreadableValueReadsAsFallbackIsNamedOnceAndCopiedBeforeItIsReplaced) {
    const struct {
        const char* name;
        // The type number is 0 for an int, 1 for a float and 2 for a text. Some cases hold a
        // proper value that is read as another type, others a value that does not fit its own type
        // number.
        const char* row;     // as SQL values: key, type, value
        const char* quoted;  // the value as SQLite quotes it
        const char* named;   // how the warning names it
        // Reads the value in two ways or twice over, since a repeated read must not repeat the
        // warning.
        void (*readTwice)(const PrefsStore&);
    } cases[] = {
        {"text where an int is read", "('CashPrefs', 2, 'lots')", "'lots'", "text \"lots\"",
         [](const PrefsStore& s) {
             for (int n = 0; n < 2; ++n) EXPECT_EQ(s.GetInt("CashPrefs", 5), 5);
         }},
        {"int beyond 32 bits", "('CashPrefs', 0, 99999999999)", "99999999999", "int 99999999999",
         [](const PrefsStore& s) {
             // 99999999999 is larger than INT_MAX, 2147483647, so it cannot be returned as an int.
             // The key then counts as absent for HasKey as well.
             EXPECT_EQ(s.GetInt("CashPrefs", 5), 5);
             EXPECT_FALSE(s.HasKey("CashPrefs"));
         }},
        {"float where an int is read", "('CashPrefs', 1, 2.5)", "2.5", "float 2.5",
         [](const PrefsStore& s) {
             for (int n = 0; n < 2; ++n) EXPECT_EQ(s.GetInt("CashPrefs", 5), 5);
         }},
        {"int where a text is read", "('CashPrefs', 0, 12)", "12", "int 12",
         [](const PrefsStore& s) {
             for (int n = 0; n < 2; ++n) EXPECT_EQ(s.GetString("CashPrefs", "x"), "x");
         }},
        {"int stored as text by another tool", "('CashPrefs', 0, 'x12')", "'x12'", "int \"x12\"",
         [](const PrefsStore& s) {
             EXPECT_EQ(s.GetInt("CashPrefs", 5), 5);
             EXPECT_FALSE(s.TypeOf("CashPrefs").has_value());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new store, so neither old copies nor old values can affect the
        // counts.
        fs::remove_all(file_.parent_path());
        { PrefsStore(file_).SetInt("LevelsPrefs", 3); }
        // Puts in a second unreadable row which readTwice leaves alone; it is needed for the last
        // part of the case.
        const std::string insert =
            std::string("INSERT INTO prefs VALUES ") + c.row + ", ('TotalMilesDriven', 2, 'far');";
        RawSql(file_, insert.c_str());

        LogCapture log;
        PrefsStore store(file_);
        c.readTwice(store);
        EXPECT_EQ(store.GetInt("LevelsPrefs"), 3);  // the rest reads as before
        // One warning for the two reads, and none yet for the row that has not been touched.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("'CashPrefs' holds " + std::string(c.named))) << c.named;
        // Reading alone does not make a copy; the old value is still in the file and nothing is at
        // risk.
        EXPECT_FALSE(store.RepairCopy().has_value());
        EXPECT_TRUE(FilesStartingWith(file_.parent_path(), "prefs.db.").empty());

        // This write would destroy the only record of the old value, so the store first has to
        // copy the file.
        store.SetInt("CashPrefs", 42);
        ASSERT_TRUE(store.RepairCopy().has_value());
        const fs::path copy = *store.RepairCopy();
        EXPECT_TRUE(std::regex_match(copy.filename().string(),
                                     std::regex(R"(prefs\.db\.before-repair-\d{8}-\d{6}(-\d+)?)")))
            << copy;
        // The copy is read with plain SQLite, which shows the raw value where the store would only
        // give a fallback.
        EXPECT_EQ(testing_support::RawSqlite(copy).Quoted("CashPrefs"), c.quoted);
        EXPECT_EQ(store.GetInt("CashPrefs"), 42);

        // A second value written over is already in that copy: one copy a run.
        store.SetInt("TotalMilesDriven", 1);
        // The copy was made of the whole file before the first replacement, so it holds the second
        // old value too.
        EXPECT_EQ(FilesStartingWith(file_.parent_path(), "prefs.db.").size(), 1u);
        EXPECT_EQ(testing_support::RawSqlite(copy).Quoted("TotalMilesDriven"), "'far'");
        // This key was not read before it was written, so the warning comes from the write itself.
        EXPECT_TRUE(log.Contains("'TotalMilesDriven' holds text \"far\""));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace engine
