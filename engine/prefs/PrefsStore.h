#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store behind saved progress: int, float and text
// values under string keys, kept in one SQLite file in WAL mode. Every write
// is its own transaction and is on disk when the call returns, so nothing is
// lost when the program ends (or is killed) without a flush.
//
// Reads of a missing key, or of a key holding another type, give 0, 0.0 or "".
// A stored value that cannot be read as asked logs one warning naming it, and
// the first write over such a value first copies the whole store aside
// (<file>.before-repair-<time>), so the value can still be recovered.
//
// Only a file that is not a database, that SQLite reports as corrupt, or that
// holds something other than saved progress is renamed aside (<file>.damaged-<time>, never deleted)
// and replaced by a fresh store; one error line says where it went. A file or folder that cannot be
// written is opened read-only instead (ReadOnlyReason says why) and never
// moved. A store that cannot be used at all (its folder cannot be made, it is
// locked by another program past the busy timeout, ...) throws
// std::runtime_error with one line saying what, where and why.
//
// Every store that may write holds a shared lock on its folder while open, so
// ResetAside can refuse while another store (the running game) uses the file.
// One object is not meant to be shared between threads; give each thread its
// own PrefsStore on the same file instead. A write that still fails (disk full,
// lock held for longer than the busy timeout) is logged at error level.
class PrefsStore {
public:
    enum class Type { Int = 0, Float = 1, Text = 2 };

    struct Entry {
        std::string key;
        Type type;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string textValue;
    };

    enum class Access {
        // Writes when the file and its folder are writable, else opens
        // read-only; creates folders and a new file, recovers damaged files.
        ReadWrite,
        // Only reads: never creates, changes or moves a file. A missing or
        // damaged store throws.
        ReadOnly,
    };

    struct Options {
        Access access;
        // How long a locked file is waited for before giving up.
        int busyTimeoutMs;
    };
    static Options DefaultOptions() { return {Access::ReadWrite, 5000}; }

    // Opens (creating folders as needed) or recovers the store at `file`.
    explicit PrefsStore(const std::filesystem::path& file);
    PrefsStore(const std::filesystem::path& file, const Options& options);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // A key holding a value that fits no type reads as missing.
    bool HasKey(const std::string& key) const;
    std::optional<Type> TypeOf(const std::string& key) const;

    // On a read-only store these save nothing (the log says so at debug level).
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Every readable entry, sorted by key (byte order).
    std::vector<Entry> All() const;

    // Moves the current file aside as <file>.reset-<time> and starts empty.
    // Returns the path the old file was moved to. Throws, moving nothing, when
    // the store is read-only or another store (another program) has it open.
    std::filesystem::path ResetAside();

    // The store's file, made absolute when the store was opened.
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was moved when this store was opened, if it was.
    const std::optional<std::filesystem::path>& RecoveredFrom() const { return recoveredTo_; }
    // The copy made before a value that could not be read was first written over.
    const std::optional<std::filesystem::path>& RepairCopy() const { return repairCopy_; }
    bool ReadOnly() const { return readOnly_; }
    // Why nothing can be saved ("the file is not writable"); empty when writable.
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }

    static const char* TypeName(Type type);
    // Whether a file is at `file`, looking only. Throws (one line: what, where,
    // why) when the path itself cannot be used: a file where a folder should
    // be, a name that is too long, no permission to look.
    static bool StoreExists(const std::filesystem::path& file);

private:
    // Damaged: not a database, or SQLite says it is corrupt: it goes aside.
    // Busy: another connection holds a lock; try again. NeedsReadOnly: SQLite
    // can only read it. Failed: nothing wrong with the file itself (cannot
    // create, disk full, no permission), so it must not be moved.
    enum class OpenResult { Ok, Damaged, Busy, NeedsReadOnly, Failed };
    // What a stored row holds for one key.
    struct Row {
        bool exists = false;
        bool usable = false;  // the value fits the type it is stored as
        Entry entry;
        std::string described;  // the stored value in words, for log lines
    };

    void PrepareFolder();
    void OpenOrRecover();
    void OpenForReading();
    OpenResult OpenWithRetry(std::string& whyNot);
    OpenResult TryOpen(std::string& whyNot);
    void Close();
    void TakeFolderLock();
    bool TryExclusiveFolderLock();
    void ShareFolderLock();
    void ReleaseFolderLock();
    std::filesystem::path MoveAside(const char* kind);
    void MakeRepairCopy();
    void Write(const std::string& key, Type type, int i, float f, const std::string& s);
    Row Lookup(const std::string& key) const;
    // The row's value when it is stored as `wanted`; else logs (once per key)
    // what it holds and returns nothing.
    std::optional<Entry> ReadAs(const std::string& key, std::optional<Type> wanted,
                                const std::string& fallbackText) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    [[noreturn]] void Fail(const std::string& why) const;

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    int folderLock_ = -1;
    bool readOnly_ = false;
    std::string readOnlyReason_;
    std::optional<std::filesystem::path> recoveredTo_;
    std::optional<std::filesystem::path> repairCopy_;
    bool repairCopyTried_ = false;
    mutable std::set<std::string> warnedKeys_;
};

}  // namespace engine
