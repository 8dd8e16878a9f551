/*
 * Wraps one SQLite connection that is opened in the constructor and closed in the destructor. A
 * failed open leaves it null, and the other methods then report that instead of using it.
 */
#include "support/RawSqlite.h"

#include <sqlite3.h>

namespace testing_support {

RawSqlite::RawSqlite(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

RawSqlite::~RawSqlite() {
    sqlite3_close(db_);
}

int RawSqlite::Exec(const std::string& sql) {
    if (db_ == nullptr) return SQLITE_CANTOPEN;
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string RawSqlite::Quoted(const std::string& key) {
    if (db_ == nullptr) return "cannot open";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT quote(value) FROM prefs WHERE key = ?1", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string result = "missing";
    // quote() keeps types apart: text '5' comes back with quotes, the number 5 without. The text
    // is copied before finalize frees it.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace testing_support
