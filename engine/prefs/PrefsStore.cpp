#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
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

// The stored value in words for log lines: its type, then the value, with
// anything unprintable escaped and long texts cut short.
std::string Describe(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    const int type = sqlite3_column_int(stmt, typeColumn);
    std::string out = type >= 0 && type <= 2
                          ? PrefsStore::TypeName(static_cast<PrefsStore::Type>(type))
                          : "type " + std::to_string(type);
    char buf[64];
    switch (sqlite3_column_type(stmt, valueColumn)) {
        case SQLITE_INTEGER:
            std::snprintf(buf, sizeof buf, " %lld",
                          static_cast<long long>(sqlite3_column_int64(stmt, valueColumn)));
            return out + buf;
        case SQLITE_FLOAT:
            std::snprintf(buf, sizeof buf, " %.9g", sqlite3_column_double(stmt, valueColumn));
            return out + buf;
        case SQLITE_TEXT: {
            constexpr std::size_t kShown = 60;
            const std::string text = ColumnText(stmt, valueColumn);
            out += " \"";
            for (std::size_t n = 0; n < text.size() && n < kShown; ++n) {
                const unsigned char c = static_cast<unsigned char>(text[n]);
                if (c >= 0x20 && c != 0x7f && c != '"' && c != '\\') {
                    out += static_cast<char>(c);
                } else {
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                }
            }
            return out + (text.size() > kShown ? "...\"" : "\"");
        }
        case SQLITE_BLOB:
            return out + " (" + std::to_string(sqlite3_column_bytes(stmt, valueColumn)) +
                   " bytes of binary data)";
        default:
            return out + (type == static_cast<int>(PrefsStore::Type::Float) ? " nan" : " (empty)");
    }
}

std::string FloatText(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// SQLite would happily open a garbage file next to a WAL and delete that WAL
// when it closes, so anything without the SQLite header is turned away before
// SQLite sees it. An empty file is a new database to SQLite and stays allowed.
// The header is read through SQLite's own file layer: closing a descriptor of
// our own would drop every lock this process's connections hold on the file.
bool HasSqliteHeader(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) == 0 || ec) return true;
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr) return true;
    sqlite3_filename name = sqlite3_create_filename(p.c_str(), "", "", 0, nullptr);
    std::vector<std::max_align_t> space(
        static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    int flags = 0;
    bool ours = true;  // unreadable: let SQLite say why
    if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) ==
        SQLITE_OK) {
        char head[sizeof kMagic] = {};
        const int rc = file->pMethods->xRead(file, head, sizeof head, 0);
        ours = rc == SQLITE_OK && std::memcmp(head, kMagic, sizeof head) == 0;
        file->pMethods->xClose(file);
    }
    sqlite3_free_filename(name);
    return ours;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

bool AnySibling(const fs::path& p) {
    for (const char* suffix : kSiblingSuffixes)
        if (Exists(WithSuffix(p, suffix))) return true;
    return false;
}

// What SQLite keeps beside a store: nothing (nobody has it open), a shared
// index (-shm, with its log), a log alone (a crash took the index), or a
// rollback journal (an interrupted write on a file system without WAL).
enum class Companions { None, WithShm, LogOnly, Journal };

Companions CompanionsOf(const fs::path& p) {
    if (Exists(WithSuffix(p, "-shm"))) return Companions::WithShm;
    if (Exists(WithSuffix(p, "-journal"))) return Companions::Journal;
    return Exists(WithSuffix(p, "-wal")) ? Companions::LogOnly : Companions::None;
}

// A read-only open goes through a URI; every byte outside a plain set is
// escaped so no part of the path can be taken for a URI parameter. The
// parameters keep SQLite from creating or changing any file.
std::string ReadOnlyUri(const fs::path& p, Companions companions) {
    std::string uri = "file:";
    for (const unsigned char c : p.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    switch (companions) {
        case Companions::None:
        case Companions::LogOnly:
            // Nobody has it open: read the main file as it stands (a log left
            // without its index is folded in by the next writer).
            return uri + "?mode=ro&immutable=1";
        case Companions::WithShm:
            // Read the index another program keeps; never write or rebuild it.
            return uri + "?mode=ro&readonly_shm=1";
        case Companions::Journal:
            break;  // SQLite refuses to read past an interrupted write it cannot undo
    }
    return uri + "?mode=ro";
}

// Why `file` can never be a store: a file where a folder should be, a name
// too long, and (when `creating`) a folder that cannot be made. It only looks,
// so a bad path leaves nothing behind.
std::optional<std::string> FolderProblem(const fs::path& given, bool creating) {
    std::error_code ec;
    const fs::path file = fs::absolute(given, ec);
    if (ec) return ec.message();
    const fs::path dir = file.parent_path();
    if (file.native().size() >= PATH_MAX)
        return "the path is longer than " + std::to_string(PATH_MAX - 1) + " characters";
    fs::path existing = dir;
    for (;;) {
        struct stat st {};
        if (::stat(existing.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return existing.string() + " is a file, not a folder";
            break;
        }
        const int err = errno;
        if (err != ENOENT && err != ENOTDIR && err != ENAMETOOLONG)
            return "cannot look at " + existing.string() + ": " + std::strerror(err);
        if (existing == existing.parent_path()) return std::strerror(err);
        existing = existing.parent_path();
    }
    long nameMax = ::pathconf(existing.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    for (fs::path rest = file; rest != existing && rest != rest.parent_path();
         rest = rest.parent_path()) {
        const std::string name = rest.filename().string();
        if (name.size() > static_cast<std::size_t>(nameMax)) {
            return "the name '" + name.substr(0, 24) + "...' is longer than " +
                   std::to_string(nameMax) + " characters";
        }
    }
    if (creating && existing != dir && ::access(existing.c_str(), W_OK | X_OK) != 0)
        return "cannot create a folder in " + existing.string() + ": " + std::strerror(errno);
    return std::nullopt;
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

// Calls `use` with "<base>", "<base>-2", ... (names whose companions are free
// too) until it returns anything but EEXIST; returns the name it took.
fs::path TakeFreeName(const std::string& base, const fs::path& store,
                      const std::function<int(const fs::path&)>& use) {
    constexpr int kMaxAttempts = 1000;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const fs::path name = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (Exists(name) || AnySibling(name)) continue;
        const int err = use(name);
        if (err == 0) return name;
        if (err == EEXIST) continue;
        throw std::runtime_error("could not move saved progress at " + store.string() + " to " +
                                 name.string() + ": " + std::strerror(err));
    }
    throw std::runtime_error("could not find a free name to move saved progress at " +
                             store.string() + " aside");
}

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& file) : PrefsStore(file, DefaultOptions()) {}

PrefsStore::PrefsStore(const std::filesystem::path& file, const Options& options)
    : options_(options) {
    // Keep the full path: log lines name it and a later change of the working
    // folder must not point the store somewhere else.
    std::error_code ec;
    file_ = std::filesystem::absolute(file, ec);
    if (ec) file_ = file;
    try {
        if (options_.access == Access::ReadOnly) {
            OpenForReading();
        } else {
            PrepareFolder();
            TakeFolderLock();
            OpenOrRecover();
        }
    } catch (...) {
        Close();
        ReleaseFolderLock();
        throw;
    }
}

PrefsStore::~PrefsStore() {
    Close();
    ReleaseFolderLock();
}

bool PrefsStore::StoreExists(const std::filesystem::path& given) {
    std::error_code ec;
    fs::path file = fs::absolute(given, ec);
    if (ec) file = given;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) return true;
    const int err = errno;
    const std::optional<std::string> why = FolderProblem(file, false);
    if (err == ENOENT && !why) return false;
    throw std::runtime_error("cannot use saved progress at " + file.string() + ": " +
                             why.value_or(std::strerror(err)));
}

void PrefsStore::Fail(const std::string& why) const {
    throw std::runtime_error("cannot use saved progress at " + file_.string() + ": " + why);
}

void PrefsStore::PrepareFolder() {
    if (!file_.has_parent_path()) return;
    if (auto why = FolderProblem(file_, true)) Fail(*why);
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) Fail("cannot create the folder " + file_.parent_path().string() + ": " + ec.message());
}

void PrefsStore::TakeFolderLock() {
    folderLock_ = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock_ < 0) {
        // Without it the store still works; only a reset cannot make sure it is alone.
        Log::Debug("saved progress at " + file_.string() +
                   ": cannot lock its folder: " + std::strerror(errno));
        return;
    }
    // An exclusive holder is moving the store aside right now; that is quick.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.busyTimeoutMs);
    while (::flock(folderLock_, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("another program is moving it aside right now; try again");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool PrefsStore::TryExclusiveFolderLock() {
    if (folderLock_ < 0) return false;
    if (::flock(folderLock_, LOCK_EX | LOCK_NB) == 0) return true;
    // A refused upgrade may have dropped the shared lock; take it back.
    ::flock(folderLock_, LOCK_SH | LOCK_NB);
    return false;
}

void PrefsStore::ShareFolderLock() {
    if (folderLock_ >= 0) ::flock(folderLock_, LOCK_SH | LOCK_NB);
}

void PrefsStore::ReleaseFolderLock() {
    if (folderLock_ >= 0) ::close(folderLock_);
    folderLock_ = -1;
}

PrefsStore::OpenResult PrefsStore::OpenWithRetry(std::string& whyNot) {
    // Some steps (switching to WAL while another process creates the same
    // file) report busy at once instead of waiting for the lock, so wait here.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.busyTimeoutMs);
    for (;;) {
        const OpenResult result = TryOpen(whyNot);
        if (result != OpenResult::Busy || std::chrono::steady_clock::now() >= deadline)
            return result;
        Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PrefsStore::OpenForReading() {
    readOnly_ = true;
    readOnlyReason_ = "it was opened for reading only";
    if (!StoreExists(file_)) Fail("there is no saved progress there");
    if (std::filesystem::is_directory(file_)) Fail(file_.string() + " is a folder, not a file");
    if (::access(file_.c_str(), R_OK) != 0)
        Fail(std::string("it cannot be read: ") + std::strerror(errno));
    std::string why;
    const OpenResult result = OpenWithRetry(why);
    if (result == OpenResult::Ok) return;
    Close();
    if (result == OpenResult::Busy) Fail("another program holds a lock on it (" + why + ")");
    if (result == OpenResult::Damaged) Fail("it is damaged (" + why + "); it was left as it is");
    Fail(why);
}

void PrefsStore::OpenOrRecover() {
    const std::string folder = file_.parent_path().string();
    readOnlyReason_.clear();
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(file_.string() + " is a folder, not a file");
        if (::access(file_.c_str(), R_OK) != 0)
            Fail(std::string("it cannot be read: ") + std::strerror(errno));
        // Permissions as the system applies them to this user (root writes anyway).
        if (::access(file_.c_str(), W_OK) != 0) {
            readOnlyReason_ = "the file is not writable";
        } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            readOnlyReason_ = "its folder " + folder + " is not writable";
        }
    } else if (errno != ENOENT) {
        Fail(std::strerror(errno));
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        Fail("it cannot be created in " + folder + ": " + std::strerror(errno));
    }
    readOnly_ = !readOnlyReason_.empty();

    std::string why;
    OpenResult result = OpenWithRetry(why);
    if (result == OpenResult::NeedsReadOnly && !readOnly_) {
        Close();
        readOnly_ = true;
        readOnlyReason_ = "SQLite can only read it (" + why + ")";
        result = OpenWithRetry(why);
    }
    if (result == OpenResult::Ok) return;
    Close();
    if (result == OpenResult::Busy) Fail("another program holds a lock on it (" + why + ")");
    if (result != OpenResult::Damaged) Fail(why);
    if (readOnly_) {
        Fail("it is damaged (" + why + ") and cannot be moved aside because " + readOnlyReason_ +
             "; it was left as it is");
    }
    if (!TryExclusiveFolderLock()) {
        Fail("it is damaged (" + why +
             ") but another program has it open, so it was left as it is; close that program "
             "and start again");
    }
    const std::filesystem::path aside = MoveAside("damaged");
    std::string whyFresh;
    const OpenResult fresh = OpenWithRetry(whyFresh);
    ShareFolderLock();
    if (fresh != OpenResult::Ok) {
        Close();
        Fail("it could not be opened (" + why + ") and was moved to " + aside.string() +
             ", but a fresh store could not be created either: " + whyFresh);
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
    int rc = readOnly_ ? sqlite3_open_v2(ReadOnlyUri(file_, CompanionsOf(file_)).c_str(), &db_,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(file_.c_str(), &db_,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Sorts a failure by its code; `why` is kept when it already says more.
    // Only SQLite's own word that the file is not a healthy database moves it
    // aside: anything else (a lock, permissions, a full disk) leaves it alone.
    auto failed = [&](int code, bool keepWhy = false) {
        if (!keepWhy) whyNot = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        switch (code & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return OpenResult::Busy;
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB:
                return OpenResult::Damaged;
            case SQLITE_READONLY:
                return readOnly_ ? OpenResult::Failed : OpenResult::NeedsReadOnly;
            default:
                return OpenResult::Failed;
        }
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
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
    if (readOnly_) {
        // An empty file holds no table yet: every read gives the fallback.
        if (shape == Shape::Empty) return OpenResult::Ok;
        for (const auto& [sql, stmt] :
             {std::pair{kSelect, &select_}, std::pair{kSelectAll, &all_}}) {
            rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return failed(rc);
        }
        return OpenResult::Ok;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        whyNot = "the file was opened read-only";
        return OpenResult::NeedsReadOnly;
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

// Moves the file and every companion SQLite keeps beside it; a companion left
// behind would be read as part of the fresh store. The caller holds the
// folder's exclusive lock, so no other store has the file open.
std::filesystem::path PrefsStore::MoveAside(const char* kind) {
    const fs::path aside =
        TakeFreeName(file_.string() + "." + kind + "-" + UtcStamp(), file_,
                     [this](const fs::path& to) { return RenameNoReplace(file_, to); });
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
    auto refuse = [this](const std::string& why) {
        throw std::runtime_error("cannot reset saved progress at " + file_.string() + ": " + why);
    };
    if (readOnly_) refuse(readOnlyReason_);
    if (!TryExclusiveFolderLock()) {
        refuse(folderLock_ < 0 ? std::string("its folder cannot be locked, so another program "
                                             "may be using it")
                               : std::string("it is open in another program (is the game "
                                             "running?); close it and try again"));
    }
    if (db_ != nullptr) {
        // Fold the WAL into the main file so the aside copy stands on its own. If
        // another connection keeps that from finishing, the WAL moves along with it.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    Close();
    std::filesystem::path aside;
    try {
        aside = MoveAside("reset");
    } catch (...) {
        OpenOrRecover();
        ShareFolderLock();
        throw;
    }
    recoveredTo_.reset();
    repairCopy_.reset();
    repairCopyTried_ = false;
    warnedKeys_.clear();
    OpenOrRecover();
    ShareFolderLock();
    Log::Info("saved progress at " + file_.string() + " moved to " + aside.string() +
              "; started a fresh store");
    return aside;
}

void PrefsStore::MakeRepairCopy() {
    repairCopyTried_ = true;
    std::string error;
    try {
        repairCopy_ = TakeFreeName(
            file_.string() + ".before-repair-" + UtcStamp(), file_, [&](const fs::path& to) {
                // A consistent copy that includes what is still in the WAL.
                sqlite3_stmt* stmt = nullptr;
                int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
                if (rc == SQLITE_OK) rc = BindText(stmt, 1, to.string());
                if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
                sqlite3_finalize(stmt);
                if (rc == SQLITE_DONE) return 0;
                error = sqlite3_errmsg(db_);
                return EIO;
            });
    } catch (const std::exception& e) {
        if (error.empty()) error = e.what();
    }
    if (repairCopy_) {
        Log::Warning("saved progress at " + file_.string() + ": copied it to " +
                     repairCopy_->string() + " before writing over a value that could not be read");
    } else {
        Log::Error("saved progress at " + file_.string() +
                   ": could not copy it aside before writing over a value that could not be "
                   "read (" +
                   error + "); the value is only in the warning above");
    }
}

PrefsStore::Row PrefsStore::Lookup(const std::string& key) const {
    Row row;
    if (select_ == nullptr) return row;
    StatementUse use(select_);
    int rc = BindText(select_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        row.exists = true;
        row.entry.key = key;
        row.usable = ParseRow(select_, 0, 1, row.entry);
        row.described = Describe(select_, 0, 1);
    } else if (rc != SQLITE_DONE) {
        Log::Error("could not read '" + key + "' from saved progress at " + file_.string() + ": " +
                   sqlite3_errmsg(db_));
    }
    return row;
}

void PrefsStore::WarnOnce(const std::string& key, const std::string& text) const {
    if (!warnedKeys_.insert(key).second) return;
    Log::Warning("saved progress at " + file_.string() + ": " + text);
}

std::optional<PrefsStore::Entry> PrefsStore::ReadAs(const std::string& key,
                                                    std::optional<Type> wanted,
                                                    const std::string& fallbackText) const {
    Row row = Lookup(key);
    if (!row.exists) return std::nullopt;
    if (row.usable && (!wanted || row.entry.type == *wanted)) return row.entry;
    const std::string what =
        row.usable
            ? std::string(", not ") + (*wanted == Type::Int ? "an " : "a ") + TypeName(*wanted)
            : std::string(", which does not fit its type");
    WarnOnce(key, "'" + key + "' holds " + row.described + what + "; it reads as " + fallbackText);
    return std::nullopt;
}

int PrefsStore::GetInt(const std::string& key, int fallback) const {
    const auto e = ReadAs(key, Type::Int, std::to_string(fallback));
    return e ? e->intValue : fallback;
}

float PrefsStore::GetFloat(const std::string& key, float fallback) const {
    const auto e = ReadAs(key, Type::Float, FloatText(fallback));
    return e ? e->floatValue : fallback;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto e = ReadAs(key, Type::Text, "\"" + fallback + "\"");
    return e ? e->textValue : fallback;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return ReadAs(key, std::nullopt, "missing").has_value();
}

std::optional<PrefsStore::Type> PrefsStore::TypeOf(const std::string& key) const {
    const auto e = ReadAs(key, std::nullopt, "missing");
    if (!e) return std::nullopt;
    return e->type;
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
    if (readOnly_) {
        Log::Debug("saved progress at " + file_.string() + " is read-only (" + readOnlyReason_ +
                   "); '" + key + "' was not saved");
        return;
    }
    if (upsert_ == nullptr) {
        Log::Error("saved progress at " + file_.string() + " is not open; '" + key +
                   "' was not saved");
        return;
    }
    // Writing over a value the game could not read would lose it for good.
    // (A read of another type already named it: the game could not use it either.)
    const Row old = Lookup(key);
    if (old.exists && (!old.usable || old.entry.type != type || warnedKeys_.count(key) != 0)) {
        WarnOnce(key, "'" + key + "' holds " + old.described + "; it is replaced by a " +
                          TypeName(type));
        if (!repairCopyTried_) MakeRepairCopy();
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
