#pragma once
#include <filesystem>
#include <string>

struct sqlite3;

namespace testing_support {

// A plain SQLite connection to a file, held open as another program would
// hold one: for building files the store did not write, holding locks, and
// reading what a file really holds.
class RawSqlite {
public:
    explicit RawSqlite(const std::filesystem::path& file);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    // Runs fixed SQL; returns SQLite's result code.
    int Exec(const std::string& sql);
    // The value stored under `key` in the prefs table as SQLite quotes it
    // ('lots', 99999999999); "missing" when there is no such row.
    std::string Quoted(const std::string& key);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testing_support
