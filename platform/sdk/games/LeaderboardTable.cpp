/*
 * Keeps scores in a SQLite table keyed by leaderboard, player and score together, so a player has
 * one row for each distinct score. The constructor opens the file and sets up the schema; if
 * either fails, db_ is null, and Report returns false and Top no rows. Both prepare a Statement of
 * their own, bind its values and step it.
 */
#include "platform/sdk/games/LeaderboardTable.h"

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Finalises on every path out.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    // Finalising null does nothing, so a failed prepare needs no check here.
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// SQLITE_TRANSIENT makes SQLite copy the text, so the string needn't outlive the call. Bind
// indexes count from 1, while the column indexes read in Top count from 0.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

LeaderboardTable::LeaderboardTable(const std::filesystem::path& file) : file_(file) {
    std::error_code ec;
    // The error code isn't read: if the folder is missing, the open below fails and logs.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error("Leaderboard: cannot open {}: {}", file.string(),
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
        // A failed open can still leave a handle, which holds the error message and has to be
        // closed, after the message is read.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS scores ("
              " leaderboard TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
              " PRIMARY KEY (leaderboard, player, score))")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

LeaderboardTable::~LeaderboardTable() {
    sqlite3_close(db_);
}

bool LeaderboardTable::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Log::Error("Leaderboard {}: {}", file_.string(), error ? error : sqlite3_errmsg(db_));
    // SQLite allocated the message, so it must be freed with SQLite's own function; null is
    // accepted.
    sqlite3_free(error);
    return false;
}

bool LeaderboardTable::Report(const std::string& leaderboardId, const std::string& playerId,
                              const std::string& playerName, std::int64_t score) {
    if (!db_) return false;
    // A repeated score takes the conflict branch: 500 reported as "Ann" and then as "Bo" by one
    // player id leaves one row, named "Bo". The update keeps the row's rowid, which Top uses to
    // order ties.
    Statement st(db_,
                 "INSERT INTO scores (leaderboard, player, name, score) VALUES (?, ?, ?, ?)"
                 " ON CONFLICT (leaderboard, player, score) DO UPDATE SET name = excluded.name");
    if (!st) {
        Log::Error("Leaderboard {}: {}", file_.string(), sqlite3_errmsg(db_));
        return false;
    }
    BindText(st.s, 1, leaderboardId);
    BindText(st.s, 2, playerId);
    BindText(st.s, 3, playerName);
    sqlite3_bind_int64(st.s, 4, score);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        Log::Error("Leaderboard {}: {}", file_.string(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<LeaderboardRow> LeaderboardTable::Top(const std::string& leaderboardId, int count) const {
    std::vector<LeaderboardRow> rows;
    if (!db_ || count <= 0) return rows;
    // Rows are scores, not players, so one player can hold several places.
    Statement st(db_,
                 "SELECT player, name, score FROM scores WHERE leaderboard = ?"
                 " ORDER BY score DESC, rowid ASC LIMIT ?");
    if (!st) return rows;
    BindText(st.s, 1, leaderboardId);
    sqlite3_bind_int(st.s, 2, count);
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        LeaderboardRow row;
        // The rank is the position in the result, so ties get different ranks: 900, 900, 700
        // become 1, 2, 3.
        row.rank = int(rows.size()) + 1;
        // The column's text is valid only until the next step; the assignment copies it.
        row.playerId = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        row.playerName = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
        row.score = sqlite3_column_int64(st.s, 2);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace platform
