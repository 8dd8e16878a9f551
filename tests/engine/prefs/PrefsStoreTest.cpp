#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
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

namespace engine {
namespace {

namespace fs = std::filesystem;
using Type = PrefsStore::Type;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

fs::path WithSuffix(fs::path p, const char* suffix) {
    return p += suffix;
}

// Runs fixed SQL on a file with plain SQLite, to build files this store did not
// write. With keepWal the WAL is left next to the file, as after a crash.
void RawSql(const fs::path& file, const char* sql, bool keepWal = false) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
                return 1;  // the first row says it all
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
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

    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.TypeOf("missing").has_value());
    EXPECT_TRUE(store.All().empty());
}

TEST_F(PrefsStoreTest, ReadOfAnotherTypeGivesFallback) {
    PrefsStore store(file_);
    store.SetInt("i", 5);
    store.SetFloat("f", 1.5f);
    store.SetString("t", "12");

    const struct {
        const char* key;
        Type type;
    } cases[] = {{"i", Type::Int}, {"f", Type::Float}, {"t", Type::Text}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.TypeOf(c.key), c.type);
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

    auto check = [&](const PrefsStore& store) {
        for (std::size_t n = 0; n < ints.size(); ++n)
            EXPECT_EQ(store.GetInt("int." + std::to_string(n)), ints[n]) << n;
        for (std::size_t n = 0; n < floats.size(); ++n) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("float." + std::to_string(n))),
                      std::bit_cast<std::uint32_t>(floats[n]))
                << floats[n];
        }
        for (std::size_t n = 0; n < texts.size(); ++n) {
            EXPECT_EQ(store.GetString("text." + std::to_string(n)), texts[n]) << n;
            EXPECT_EQ(store.GetInt(texts[n], -1), static_cast<int>(n)) << n;
        }
        EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
        EXPECT_EQ(store.TypeOf("nan"), Type::Float);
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
    bool leavesWal = false;
};

class PrefsStoreDamageTest : public PrefsStoreTest,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(file_);
    const std::string original = ReadBytes(file_);
    ASSERT_FALSE(original.empty());
    const fs::path wal = WithSuffix(file_, "-wal");
    ASSERT_EQ(fs::exists(wal), GetParam().leavesWal);
    const std::string originalWal = ReadBytes(wal);

    LogCapture log;
    {
        PrefsStore store(file_);
        ASSERT_TRUE(store.RecoveredFrom().has_value());
        const fs::path aside = *store.RecoveredFrom();
        EXPECT_EQ(aside.parent_path(), file_.parent_path());
        EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                     std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)")))
            << aside;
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
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

const DamageCase kDamageCases[] = {
    {"RandomBytes",
     [](const fs::path& f) {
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
             for (int n = 0; n < 300; ++n)
                 store.SetString("k" + std::to_string(n), "v" + std::string(200, 'x'));
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"ForeignTables",
     [](const fs::path& f) {
         RawSql(f, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a');");
     }},
    {"WrongColumns",
     [](const fs::path& f) {
         RawSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 1;");
     }},
    {"WrongVersion",
     [](const fs::path& f) {
         {
             PrefsStore store(f);
             store.SetInt("k", 1);
         }
         RawSql(f, "PRAGMA user_version = 7;");
     }},
    {"ForeignDatabaseWithLiveWal",
     [](const fs::path& f) {
         RawSql(f,
                "PRAGMA journal_mode = WAL; CREATE TABLE players (name TEXT);"
                "INSERT INTO players VALUES ('a');",
                true);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsStoreTest, DamagedFileTakesItsSiblingsAlong) {
    WriteBytes(file_, "not a database at all, just words");
    WriteBytes(WithSuffix(file_, "-wal"), "old wal bytes");
    WriteBytes(WithSuffix(file_, "-shm"), "old shm bytes");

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
        WriteBytes(file_, "garbage round " + std::to_string(round));
        PrefsStore store(file_);
        ASSERT_TRUE(store.RecoveredFrom().has_value());
        asides.push_back(*store.RecoveredFrom());
    }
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
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(aside.string()));
    EXPECT_FALSE(store.RecoveredFrom().has_value());

    EXPECT_TRUE(store.All().empty());
    store.SetInt("after", 1);

    // The main aside file must hold everything by itself, without its WAL.
    const fs::path copy = dir_ / "copy.db";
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
    ASSERT_EQ(fresh.All().size(), 1u);
    EXPECT_EQ(fresh.GetInt("after"), 1);
}

TEST_F(PrefsStoreTest, ThrowsWhenNoStoreCanBeMade) {
    WriteBytes(dir_ / "blocker", "a file where a folder should be");
    try {
        PrefsStore store(dir_ / "blocker" / "prefs.db");
        FAIL() << "opened a store under a regular file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("blocker"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should be");
}

TEST_F(PrefsStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    {
        PrefsStore a(file_);
        PrefsStore b(file_);
        for (int n = 0; n < 50; ++n) {
            a.SetInt("a." + std::to_string(n), n);
            b.SetInt("b." + std::to_string(n), -n);
        }
        EXPECT_EQ(a.GetInt("b.7"), -7);
        EXPECT_EQ(b.GetInt("a.7"), 7);
        b.SetString("a.0", "taken over");
        EXPECT_EQ(a.TypeOf("a.0"), Type::Text);
    }
    PrefsStore reopened(file_);
    EXPECT_EQ(reopened.All().size(), 100u);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsStoreTest, ParentAndChildProcessWritingAtOnceKeepEverything) {
    constexpr int kWrites = 200;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test framework.
        close(go[1]);
        char byte = 0;
        int code = read(go[0], &byte, 1) == 1 ? 0 : 3;
        try {
            PrefsStore store(file_);
            for (int n = 0; n < kWrites; ++n) store.SetInt("child." + std::to_string(n), n);
            if (store.RecoveredFrom().has_value()) code = 4;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            code = 2;
        }
        _exit(code);
    }
    close(go[0]);
    LogCapture log;
    // Both processes create the same brand-new file at the same moment.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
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
    EXPECT_EQ(reopened.All().size(), 2u * kWrites);
    for (int n = 0; n < kWrites; ++n) {
        EXPECT_EQ(reopened.GetInt("child." + std::to_string(n), -1), n);
        EXPECT_EQ(reopened.GetString("parent." + std::to_string(n)), "p");
    }
    EXPECT_EQ(IntegrityCheck(file_), "ok");
}

}  // namespace
}  // namespace engine
