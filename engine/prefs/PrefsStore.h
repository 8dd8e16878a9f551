#pragma once
#include <filesystem>
#include <memory>
#include <optional>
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
// A file that cannot be opened or fails its integrity check is renamed aside
// (never deleted) and a fresh store is started; one error line in the log says
// where the old file went. Several processes may open the same file: SQLite's
// locking keeps it whole and a writer waits for a busy lock instead of failing.
//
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

    // Opens (creating folders as needed) or recovers the store at `file`.
    // Throws std::runtime_error only when even a fresh store cannot be made
    // (for example the folder is not writable).
    explicit PrefsStore(const std::filesystem::path& file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const;
    std::optional<Type> TypeOf(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Every entry, sorted by key (byte order).
    std::vector<Entry> All() const;

    // Moves the current file aside exactly as recovery does and starts empty.
    // Returns the path the old file was moved to.
    std::filesystem::path ResetAside();

    // The store's file, made absolute when the store was opened.
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was moved when this store was opened, if it was.
    const std::optional<std::filesystem::path>& RecoveredFrom() const { return recoveredTo_; }

    static const char* TypeName(Type type);

private:
    // Damaged: the file is there but is not a healthy store, so it goes aside.
    // Busy: another connection holds a lock; try again. Failed: nothing wrong
    // with the file itself (cannot create, disk full), so it must not be moved.
    enum class OpenResult { Ok, Damaged, Busy, Failed };

    void OpenOrRecover();
    OpenResult TryOpen(std::string& whyNot);
    void Close();
    std::filesystem::path MoveAside();
    void Write(const std::string& key, Type type, int i, float f, const std::string& s);
    // Fills `out` (all but the key) when `key` exists; false when it does not
    // or the read failed.
    bool Read(const std::string& key, Entry& out) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    std::optional<std::filesystem::path> recoveredTo_;
};

}  // namespace engine
