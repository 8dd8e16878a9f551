#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough for another process to finish a burst of writes, short enough
// that a stuck lock does not look like a hang.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs ORDER BY key";

// Files SQLite keeps next to the main one. They belong to it and must move with
// it: a stale log or journal left behind would be replayed into the fresh store.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // sqlite3_column_bytes must come after sqlite3_column_text to count the
    // UTF-8 form; the length keeps embedded NUL bytes.
    const unsigned char* text = sqlite3_column_text(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

// Runs fixed SQL (never built from keys or values) and hands each row over.
int ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (row) row(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return ForEachRow(db, sql, nullptr);
}

// Resets a cached statement when a call is done with it, whatever the outcome.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

enum class Shape { Empty, Ours, Foreign };

int ReadShapeOnce(sqlite3* db, Shape& shape, std::string& detail) {
    int version = 0;
    int rc = ForEachRow(db, "PRAGMA user_version",
                        [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return rc;

    std::vector<std::string> objects;
    rc = ForEachRow(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1",
                    [&](sqlite3_stmt* s) { objects.push_back(ColumnText(s, 0)); });
    if (rc != SQLITE_OK) return rc;

    if (objects.empty()) {
        shape = version == 0 ? Shape::Empty : Shape::Foreign;
        detail = "empty database marked as version " + std::to_string(version);
        return SQLITE_OK;
    }
    const std::vector<std::string> expectedObjects = {"index sqlite_autoindex_prefs_1",
                                                      "table prefs"};
    std::vector<std::string> columns;
    rc = ForEachRow(db,
                    "SELECT name || ' ' || upper(type) || ' ' || \"notnull\" || ' ' || pk "
                    "FROM pragma_table_info('prefs') ORDER BY cid",
                    [&](sqlite3_stmt* s) { columns.push_back(ColumnText(s, 0)); });
    if (rc != SQLITE_OK) return rc;
    const std::vector<std::string> expectedColumns = {"key TEXT 1 1", "type INTEGER 1 0",
                                                      "value  0 0"};
    if (objects != expectedObjects || columns != expectedColumns) {
        shape = Shape::Foreign;
        detail = "it holds other tables than saved progress";
    } else if (version != kSchemaVersion) {
        shape = Shape::Foreign;
        detail = "store version " + std::to_string(version) + ", expected " +
                 std::to_string(kSchemaVersion);
    } else {
        shape = Shape::Ours;
    }
    return SQLITE_OK;
}

// Tells a brand-new file from one of our stores and from anything else. The
// reads share one snapshot: another process may be creating the store meanwhile.
int ReadShape(sqlite3* db, Shape& shape, std::string& detail) {
    if (!sqlite3_get_autocommit(db)) return ReadShapeOnce(db, shape, detail);
    int rc = Exec(db, "BEGIN");
    if (rc != SQLITE_OK) return rc;
    rc = ReadShapeOnce(db, shape, detail);
    if (rc == SQLITE_OK) return Exec(db, "COMMIT");
    detail = sqlite3_errmsg(db);  // before ROLLBACK clears it
    Exec(db, "ROLLBACK");
    return rc;
}

// Reads the type and value columns of a row into `out`. A row whose stored
// value does not fit its type is treated as missing rather than guessed at.
bool ParseRow(sqlite3_stmt* stmt, int typeColumn, int valueColumn, PrefsStore::Entry& out) {
    const int type = sqlite3_column_int(stmt, typeColumn);
    const int storage = sqlite3_column_type(stmt, valueColumn);
    switch (type) {
        case static_cast<int>(PrefsStore::Type::Int): {
            if (storage != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return false;
            out.type = PrefsStore::Type::Int;
            out.intValue = static_cast<int>(v);
            return true;
        }
        case static_cast<int>(PrefsStore::Type::Float): {
            out.type = PrefsStore::Type::Float;
            // SQLite cannot hold NaN and stores NULL for it; give the NaN back.
            if (storage == SQLITE_NULL) {
                out.floatValue = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
            const double v = sqlite3_column_double(stmt, valueColumn);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;
            out.floatValue = static_cast<float>(v);
            return true;
        }
        case static_cast<int>(PrefsStore::Type::Text):
            if (storage != SQLITE_TEXT) return false;
            out.type = PrefsStore::Type::Text;
            out.textValue = ColumnText(stmt, valueColumn);
            return true;
        default:
            return false;
    }
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// SQLite would happily open a garbage file next to a WAL and delete that WAL
// when it closes, so anything without the SQLite header is turned away before
// SQLite sees it. An empty file is a new database to SQLite and stays allowed.
bool HasSqliteHeader(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) == 0 || ec) return true;
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char head[sizeof kMagic] = {};
    std::ifstream in(p, std::ios::binary);
    if (!in) return true;  // unreadable: let SQLite say why
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Renames without ever replacing an existing file; returns 0 or an errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // The file system cannot refuse to replace; the caller checked the name is free.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& file) {
    // Keep the full path: log lines name it and a later change of the working
    // folder must not point the store somewhere else.
    std::error_code ec;
    file_ = std::filesystem::absolute(file, ec);
    if (ec) file_ = file;
    OpenOrRecover();
}

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::OpenOrRecover() {
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            throw std::runtime_error("cannot create the folder for saved progress at " +
                                     file_.string() + ": " + ec.message());
        }
    }
    // Some steps (switching to WAL while another process creates the same
    // file) report busy at once instead of waiting for the lock, so wait here.
    auto open = [this](std::string& whyNot) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        for (;;) {
            const OpenResult result = TryOpen(whyNot);
            if (result != OpenResult::Busy || std::chrono::steady_clock::now() >= deadline)
                return result;
            Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    std::string why;
    const OpenResult first = open(why);
    if (first == OpenResult::Ok) return;
    Close();
    if (first != OpenResult::Damaged) {
        throw std::runtime_error("cannot open saved progress at " + file_.string() + ": " + why);
    }

    const std::filesystem::path aside = MoveAside();
    std::string whyFresh;
    if (open(whyFresh) != OpenResult::Ok) {
        Close();
        throw std::runtime_error("saved progress at " + file_.string() + " could not be opened (" +
                                 why + "); moved it to " + aside.string() +
                                 " but a fresh store could not be created either: " + whyFresh);
    }
    recoveredTo_ = aside;
    Log::Error("saved progress at " + file_.string() + " could not be opened (" + why +
               "); moved it to " + aside.string() + " and started a fresh store");
}

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& whyNot) {
    const bool existed = Exists(file_);
    if (existed && !HasSqliteHeader(file_)) {
        whyNot = "file is not a database";
        return OpenResult::Damaged;
    }
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Sorts a failure by its code; `why` is kept when it already says more.
    auto failed = [&](int code, bool keepWhy = false) {
        if (!keepWhy) whyNot = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        switch (code & 0xff) {
            // Nothing wrong with the file: moving it aside would only hide good data.
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return OpenResult::Busy;
            case SQLITE_NOMEM:
            case SQLITE_FULL:
                return OpenResult::Failed;
            case SQLITE_CANTOPEN:
                return existed ? OpenResult::Damaged : OpenResult::Failed;
            default:
                return OpenResult::Damaged;
        }
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has proved to be ours, closing must not fold a WAL into it
    // or delete that WAL: a file that goes aside should go exactly as it was.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Look before changing anything, so a file that is not ours goes aside as it was.
    Shape shape = Shape::Empty;
    if ((rc = ReadShape(db_, shape, whyNot)) != SQLITE_OK) return failed(rc, true);
    if (shape == Shape::Foreign) return OpenResult::Damaged;
    if (shape == Shape::Ours) {
        std::vector<std::string> problems;
        rc = ForEachRow(db_, "PRAGMA quick_check",
                        [&](sqlite3_stmt* s) { problems.push_back(ColumnText(s, 0)); });
        if (rc != SQLITE_OK) return failed(rc);
        if (problems.size() != 1 || problems[0] != "ok") {
            whyNot = "integrity check failed: " + (problems.empty() ? "no result" : problems[0]);
            return OpenResult::Damaged;
        }
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        whyNot = "the file is read-only";
        return OpenResult::Damaged;
    }

    std::string mode;
    rc = ForEachRow(db_, "PRAGMA journal_mode = WAL",
                    [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return failed(rc);
    if (mode != "wal") {
        Log::Warning("saved progress at " + file_.string() + " runs in journal mode '" + mode +
                     "' because this file system does not allow WAL");
    }
    if ((rc = Exec(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return failed(rc);

    if (shape == Shape::Empty) {
        // Another process may be creating the same file right now: decide again
        // under the write lock.
        if ((rc = Exec(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return failed(rc);
        rc = ReadShape(db_, shape, whyNot);
        if (rc == SQLITE_OK && shape == Shape::Empty) {
            rc = Exec(db_, kCreateTable);
            const std::string setVersion =
                "PRAGMA user_version = " + std::to_string(kSchemaVersion);
            if (rc == SQLITE_OK) rc = Exec(db_, setVersion.c_str());
        }
        if (rc == SQLITE_OK && shape != Shape::Foreign) rc = Exec(db_, "COMMIT");
        if (rc != SQLITE_OK || shape == Shape::Foreign) {
            const OpenResult result = rc != SQLITE_OK ? failed(rc) : OpenResult::Damaged;
            Exec(db_, "ROLLBACK");
            return result;
        }
    }

    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {{kSelect, &select_}, {kUpsert, &upsert_}, {kSelectAll, &all_}};
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

void PrefsStore::Close() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &all_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) {
        // The last connection to close folds the WAL back into the main file.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

std::filesystem::path PrefsStore::MoveAside() {
    const std::string base = file_.string() + ".damaged-" + UtcStamp();
    std::filesystem::path aside;
    constexpr int kMaxAttempts = 1000;
    for (int n = 1;; ++n) {
        if (n > kMaxAttempts) {
            throw std::runtime_error("could not find a free name to move saved progress at " +
                                     file_.string() + " aside");
        }
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(aside);
        for (const char* suffix : kSiblingSuffixes)
            taken = taken || Exists(WithSuffix(aside, suffix));
        if (taken) continue;
        const int err = RenameNoReplace(file_, aside);
        if (err == 0) break;
        if (err == EEXIST) continue;
        throw std::runtime_error("could not move saved progress at " + file_.string() + " to " +
                                 aside.string() + ": " + std::strerror(err));
    }
    for (const char* suffix : kSiblingSuffixes) {
        const std::filesystem::path from = WithSuffix(file_, suffix);
        if (!Exists(from)) continue;
        const std::filesystem::path to = WithSuffix(aside, suffix);
        if (const int err = RenameNoReplace(from, to); err != 0) {
            throw std::runtime_error("moved saved progress at " + file_.string() + " to " +
                                     aside.string() + " but could not move " + from.string() +
                                     " along with it: " + std::strerror(err));
        }
    }
    return aside;
}

std::filesystem::path PrefsStore::ResetAside() {
    if (db_ != nullptr) {
        // Fold the WAL into the main file so the aside copy stands on its own. If
        // another process keeps that from finishing, the WAL moves along with it.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    Close();
    std::filesystem::path aside;
    try {
        aside = MoveAside();
    } catch (...) {
        OpenOrRecover();
        throw;
    }
    OpenOrRecover();
    Log::Info("saved progress at " + file_.string() + " moved to " + aside.string() +
              "; started a fresh store");
    return aside;
}

bool PrefsStore::Read(const std::string& key, Entry& out) const {
    if (select_ == nullptr) return false;
    StatementUse use(select_);
    int rc = BindText(select_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return ParseRow(select_, 0, 1, out);
    if (rc != SQLITE_DONE) {
        Log::Error("could not read '" + key + "' from saved progress at " + file_.string() + ": " +
                   sqlite3_errmsg(db_));
    }
    return false;
}

int PrefsStore::GetInt(const std::string& key, int fallback) const {
    Entry e{};
    return Read(key, e) && e.type == Type::Int ? e.intValue : fallback;
}

float PrefsStore::GetFloat(const std::string& key, float fallback) const {
    Entry e{};
    return Read(key, e) && e.type == Type::Float ? e.floatValue : fallback;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    Entry e{};
    return Read(key, e) && e.type == Type::Text ? e.textValue : fallback;
}

bool PrefsStore::HasKey(const std::string& key) const {
    Entry e{};
    return Read(key, e);
}

std::optional<PrefsStore::Type> PrefsStore::TypeOf(const std::string& key) const {
    Entry e{};
    if (!Read(key, e)) return std::nullopt;
    return e.type;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    Write(key, Type::Int, value, 0, {});
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Write(key, Type::Float, 0, value, {});
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Type::Text, 0, 0, value);
}

void PrefsStore::Write(const std::string& key, Type type, int i, float f, const std::string& s) {
    if (upsert_ == nullptr) {
        Log::Error("saved progress at " + file_.string() + " is not open; '" + key +
                   "' was not saved");
        return;
    }
    StatementUse use(upsert_);
    int rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    if (rc == SQLITE_OK) {
        switch (type) {
            case Type::Int:
                rc = sqlite3_bind_int(upsert_, 3, i);
                break;
            case Type::Float:
                rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(f));
                break;
            case Type::Text:
                rc = BindText(upsert_, 3, s);
                break;
        }
    }
    // Autocommit: the statement is its own transaction, synced before step returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        Log::Error("could not save '" + key + "' to saved progress at " + file_.string() + ": " +
                   sqlite3_errmsg(db_));
    }
}

std::vector<PrefsStore::Entry> PrefsStore::All() const {
    std::vector<Entry> entries;
    if (all_ == nullptr) return entries;
    StatementUse use(all_);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        Entry e{};
        if (!ParseRow(all_, 1, 2, e)) continue;
        e.key = ColumnText(all_, 0);
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        Log::Error("could not list saved progress at " + file_.string() + ": " +
                   sqlite3_errmsg(db_));
    }
    return entries;
}

const char* PrefsStore::TypeName(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::Text:
            return "text";
    }
    return "unknown";
}

}  // namespace engine
