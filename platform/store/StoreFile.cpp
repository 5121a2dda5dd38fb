#include "platform/store/StoreFile.h"

#include <sqlite3.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/HostStorage.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Keyed without a row id: the key is the only way the store ever finds a row.
constexpr const char* kCreateTable =
    "CREATE TABLE stored_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT ROWID";
constexpr std::array<std::string_view, 5> kColumns{"key", "kind", "int_value", "real_value", "text_value"};
// Rows that could not be read, as they were, with why and when they were set aside.
constexpr const char* kSetAsideTable = "set_aside_values";
constexpr const char* kCreateSetAsideTable =
    "CREATE TABLE set_aside_values(key, kind, int_value, real_value, text_value, problem TEXT, "
    "set_aside_at TEXT)";
constexpr std::array<std::string_view, 7> kSetAsideColumns{
    "key", "kind", "int_value", "real_value", "text_value", "problem", "set_aside_at"};

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a query; `row` returns false to stop early. Returns SQLITE_DONE when every row was seen or the
// walk was stopped, else the error.
template <class Row>
int ForEachRow(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!row(statement)) {
                rc = SQLITE_DONE;
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string_view TextColumn(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the file and its journal companions side by side, so the pair still opens together for a
// look at what went wrong. Returns the new name, or empty when the file could not be moved.
fs::path MoveAside(const fs::path& path) {
    std::string name = ".damaged-" + UtcStamp();
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = path;
        aside += n == 1 ? name : name + "-" + std::to_string(n);
        std::error_code ec;
        bool taken = fs::exists(aside, ec) || fs::exists(fs::path(aside) += "-wal", ec);
        if (ec) return {};
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = fs::path(path) += suffix;
        if (!fs::exists(companion, ec)) continue;
        // A journal left beside a fresh file would be replayed into it.
        fs::rename(companion, fs::path(aside) += suffix, ec);
        if (ec) {
            Log::Error("Stored values: could not move {} aside: {}", companion.string(), ec.message());
            return {};
        }
    }
    return aside;
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::Open(const fs::path& path, Values& values, Access& access) {
    values.clear();
    access = Access::Unusable;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Error("Stored values: cannot create the folder for {}: {}; values are kept in memory only",
                   path.string(), ec.message());
        return nullptr;
    }
    std::unique_ptr<StoreFile> file(new StoreFile(path));
    std::string problem;
    Outcome outcome = file->Connect(values, problem);
    if (outcome == Outcome::Damaged) {
        file->Disconnect();
        values.clear();
        fs::path aside = MoveAside(path);
        if (aside.empty()) {
            Log::Error(
                "Stored values: {} is damaged ({}) and could not be moved aside; values are kept in "
                "memory only",
                path.string(), problem);
            return nullptr;
        }
        Log::Error("Stored values: {} is damaged ({}); kept aside as {}, starting with empty values",
                   path.string(), problem, aside.string());
        outcome = file->Connect(values, problem);
    }
    if (outcome == Outcome::Ok) {
        access = Access::Writable;
        return file;
    }
    file->Disconnect();
    values.clear();
    if (outcome == Outcome::InUse) {
        access = Access::InUse;
        Log::Error("Stored values: {} is in use by another copy of the game; values are kept in memory only",
                   path.string());
        return nullptr;
    }
    // A full disk or a read-only folder still lets the values be read: play on with them.
    std::string readProblem;
    if (outcome == Outcome::Unusable && file->ConnectReadOnly(values, readProblem) == Outcome::Ok) {
        file->Disconnect();
        access = Access::ReadOnly;
        Log::Error(
            "Stored values: cannot write {}: {}; its values are read and kept in memory until it can be "
            "written again",
            path.string(), problem);
        return nullptr;
    }
    file->Disconnect();
    values.clear();
    Log::Error("Stored values: cannot use {}: {}; values are kept in memory only", path.string(), problem);
    return nullptr;
}

std::unique_ptr<StoreFile> StoreFile::Reopen(const fs::path& path) {
    std::unique_ptr<StoreFile> file(new StoreFile(path));
    Values values;
    std::string problem;
    if (file->Connect(values, problem) != Outcome::Ok) return nullptr;
    return file;
}

StoreFile::~StoreFile() {
    Disconnect();
}

StoreFile::Outcome StoreFile::Connect(Values& values, std::string& problem) {
    values.clear();
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto failed = [&](int code) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        int primary = code & 0xff;
        if (IsDamage(code)) return Outcome::Damaged;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Outcome::InUse : Outcome::Unusable;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has passed its checks, closing must not fold its journal into it: a damaged file is
    // kept exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The file comes from disk, not from us: no triggers or views of its own get to run.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    auto exec = [&](const char* sql) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK;
    };
    // Held until close, and set before the first read: the journal's index then lives in this process's
    // memory, with no shared-memory file that a full disk could refuse. No lock calls per flush (half
    // its cost), and a second copy of the game cannot write the same file underneath this one; it finds
    // it locked and keeps its values in memory.
    if (!exec("PRAGMA locking_mode=EXCLUSIVE")) return failed(rc);

    bool hasTable = false, hasSetAside = false;
    std::vector<BadRow> bad;
    Outcome outcome = CheckAndLoad(values, bad, problem, hasTable, hasSetAside);
    if (outcome != Outcome::Ok) return outcome;

    std::string mode;
    rc = ForEachRow(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
        mode = TextColumn(s, 0);
        return false;
    });
    if (rc != SQLITE_DONE) return failed(rc);
    if (mode != "wal")
        Log::Warning("Stored values: {} runs in journal mode '{}', not 'wal'", path_.string(), mode);
    // synchronous=NORMAL: in WAL mode a transaction is in the journal file once COMMIT returns, so a
    // killed process loses nothing; only a power cut can take back the last few frames, and the file stays
    // consistent even then. FULL would cost a device sync in every frame that changed a value; explicit
    // saves (purchases) pay for it instead, in Write.
    if (!exec("PRAGMA synchronous=NORMAL")) return failed(rc);
    // A small journal, folded into the file every hundred pages (a device sync, so not much more often)
    // and cut back to size after: left to grow to SQLite's default of about 4 MB, it could fill a small
    // disk, and then no write would fit.
    // Where each write is copied out whole (a web page keeps the folder in memory and copies it to the
    // browser's storage), the journal is folded in after every transaction and kept to the last one,
    // so that a frame copies a few pages and not 400 KB.
    const bool copied = HostStorage::CopiesWholeFiles();
    if (!exec(copied ? "PRAGMA wal_autocheckpoint=1" : "PRAGMA wal_autocheckpoint=100") ||
        !exec(copied ? "PRAGMA journal_size_limit=0" : "PRAGMA journal_size_limit=409600"))
        return failed(rc);
    if (!exec("BEGIN IMMEDIATE")) return failed(rc);
    if ((!hasTable && !exec(kCreateTable)) || !SetAside(bad, hasSetAside) || !exec("COMMIT")) {
        Outcome why = failed(rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return why;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    for (const BadRow& row : bad)
        Log::Error("Stored values: the row of key {} in {} cannot be read ({}); set aside in its table {}",
                   row.shownKey, path_.string(), row.problem, kSetAsideTable);

    bool prepared = Prepare("BEGIN IMMEDIATE", begin_) && Prepare("COMMIT", commit_) &&
                    Prepare("ROLLBACK", rollback_) &&
                    Prepare(
                        "INSERT OR REPLACE INTO stored_values(key, kind, int_value, real_value, text_value) "
                        "VALUES(?1, ?2, ?3, ?4, ?5)",
                        put_) &&
                    Prepare("DELETE FROM stored_values WHERE key = ?1", remove_) &&
                    Prepare("DELETE FROM stored_values", removeAll_);
    if (!prepared) {
        problem = lastError_;
        return Outcome::Unusable;
    }
    return Outcome::Ok;
}

StoreFile::Outcome StoreFile::ConnectReadOnly(Values& values, std::string& problem) {
    values.clear();
    // A folder that cannot be written cannot take the journal's companion files either; the last way in
    // reads the file alone, as it is.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        Disconnect();
        std::string uri = "file:";
        for (char c : path_.string()) {
            if (c == '?' || c == '#' || c == '%') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(static_cast<unsigned char>(c)));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        uri += query;
        int rc = sqlite3_open_v2(uri.c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        bool hasTable = false, hasSetAside = false;
        std::vector<BadRow> bad;
        Outcome outcome = CheckAndLoad(values, bad, problem, hasTable, hasSetAside);
        for (const BadRow& row : bad)
            Log::Error("Stored values: the row of key {} in {} cannot be read ({}); left out", row.shownKey,
                       path_.string(), row.problem);
        if (outcome == Outcome::Ok) return outcome;
        values.clear();
    }
    Disconnect();
    return Outcome::Unusable;
}

StoreFile::Outcome StoreFile::CheckAndLoad(Values& values, std::vector<BadRow>& bad, std::string& problem,
                                           bool& hasTable, bool& hasSetAside) {
    auto failed = [&](int rc) {
        problem = sqlite3_errmsg(db_);
        int primary = rc & 0xff;
        if (IsDamage(rc)) return Outcome::Damaged;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Outcome::InUse : Outcome::Unusable;
    };

    std::string verdict = "ok";
    int rc = ForEachRow(db_, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) {
        verdict = TextColumn(s, 0);
        return false;
    });
    if (rc != SQLITE_DONE) return failed(rc);
    if (verdict != "ok") {
        problem = "integrity check: " + verdict;
        return Outcome::Damaged;
    }

    // Either a new, empty file or exactly our table, with or without the one of the rows set aside.
    std::vector<std::string> objects;
    rc = ForEachRow(db_, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name", [&](sqlite3_stmt* s) {
        objects.emplace_back(TextColumn(s, 0));
        return true;
    });
    if (rc != SQLITE_DONE) return failed(rc);
    if (objects.empty()) return Outcome::Ok;
    auto columnsOf = [&](const char* sql, std::vector<std::string>& columns) {
        return ForEachRow(db_, sql, [&](sqlite3_stmt* s) {
            columns.emplace_back(TextColumn(s, 0));
            return true;
        });
    };
    std::vector<std::string> columns, setAsideColumns;
    rc = columnsOf("SELECT name FROM pragma_table_info('stored_values')", columns);
    if (rc != SQLITE_DONE) return failed(rc);
    hasSetAside = objects.size() == 2 && objects[0] == std::string("table ") + kSetAsideTable;
    if (hasSetAside) {
        rc = columnsOf("SELECT name FROM pragma_table_info('set_aside_values')", setAsideColumns);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    bool ours = objects.size() == (hasSetAside ? 2u : 1u) && objects.back() == "table stored_values" &&
                std::equal(columns.begin(), columns.end(), kColumns.begin(), kColumns.end()) &&
                (!hasSetAside || std::equal(setAsideColumns.begin(), setAsideColumns.end(),
                                            kSetAsideColumns.begin(), kSetAsideColumns.end()));
    if (!ours) {
        problem = "not a stored-values file: unexpected tables or columns";
        return Outcome::Damaged;
    }
    hasTable = true;

    rc = ForEachRow(
        db_, "SELECT key, kind, int_value, real_value, text_value FROM stored_values", [&](sqlite3_stmt* s) {
            auto setAside = [&](std::string why) {
                BadRow row{{sqlite3_value_dup(sqlite3_column_value(s, 0)), sqlite3_value_free},
                           std::string(),
                           std::move(why)};
                auto* shown = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                row.shownKey = "\"" + std::string(shown ? shown : "") + "\"";
                bad.push_back(std::move(row));
                return true;
            };
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return setAside("a key that is not text");
            StoredValue value;
            std::string key(TextColumn(s, 0));
            bool fits = false;
            switch (sqlite3_column_int64(s, 1)) {
                case int(StoredKind::Int): {
                    sqlite3_int64 number = sqlite3_column_int64(s, 2);
                    fits = sqlite3_column_type(s, 2) == SQLITE_INTEGER &&
                           number >= std::numeric_limits<std::int32_t>::min() &&
                           number <= std::numeric_limits<std::int32_t>::max();
                    value.kind = StoredKind::Int;
                    value.intValue = std::int32_t(number);
                    break;
                }
                case int(StoredKind::Float): {
                    // The file holds a NaN as NULL, which is all SQLite can keep of it.
                    int type = sqlite3_column_type(s, 3);
                    double number = type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                        : sqlite3_column_double(s, 3);
                    fits = (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL) &&
                           !(std::isfinite(number) && std::fabs(number) > FLT_MAX);
                    value.kind = StoredKind::Float;
                    value.floatValue = fits ? float(number) : 0.0f;
                    break;
                }
                case int(StoredKind::String):
                    fits = sqlite3_column_type(s, 4) == SQLITE_TEXT;
                    value.kind = StoredKind::String;
                    value.stringValue = TextColumn(s, 4);
                    break;
                default:
                    return setAside("a kind of value that is not known");
            }
            if (!fits) return setAside("a value that does not fit its kind");
            values.emplace_back(std::move(key), std::move(value));
            return true;
        });
    if (rc != SQLITE_DONE) {
        values.clear();
        bad.clear();
        return failed(rc);
    }
    return Outcome::Ok;
}

// Inside the open's transaction: each bad row moves, as it was, to a table of its own, so that the good
// ones can be used and nothing is lost.
bool StoreFile::SetAside(const std::vector<BadRow>& bad, bool hasSetAside) {
    if (bad.empty()) return true;
    if (!hasSetAside && sqlite3_exec(db_, kCreateSetAsideTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* copy = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool ok = Prepare(
                  "INSERT INTO set_aside_values(key, kind, int_value, real_value, text_value, problem, "
                  "set_aside_at) SELECT key, kind, int_value, real_value, text_value, ?2, ?3 "
                  "FROM stored_values WHERE key = ?1",
                  copy) &&
              Prepare("DELETE FROM stored_values WHERE key = ?1", remove);
    std::string stamp = UtcStamp();
    for (size_t i = 0; ok && i < bad.size(); ++i) {
        sqlite3_bind_value(copy, 1, bad[i].key.get());
        sqlite3_bind_text(copy, 2, bad[i].problem.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(copy, 3, stamp.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_value(remove, 1, bad[i].key.get());
        ok = Run(copy) && Run(remove);
    }
    sqlite3_finalize(copy);
    sqlite3_finalize(remove);
    return ok;
}

bool StoreFile::Prepare(const char* sql, sqlite3_stmt*& statement) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) lastError_ = sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
}

bool StoreFile::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return ok;
}

bool StoreFile::Put(const Change& change) {
    sqlite3_stmt* statement = change.value ? put_ : remove_;
    // The key and text outlive the step; the statement is rebound before it runs again.
    sqlite3_bind_text(statement, 1, change.key.data(), int(change.key.size()), SQLITE_STATIC);
    if (const StoredValue* value = change.value) {
        sqlite3_bind_int(statement, 2, int(value->kind));
        sqlite3_bind_null(statement, 3);
        sqlite3_bind_null(statement, 4);
        sqlite3_bind_null(statement, 5);
        switch (value->kind) {
            case StoredKind::Int:
                sqlite3_bind_int(statement, 3, value->intValue);
                break;
            case StoredKind::Float:
                sqlite3_bind_double(statement, 4, value->floatValue);
                break;
            case StoredKind::String:
                sqlite3_bind_text(statement, 5, value->stringValue.data(), int(value->stringValue.size()),
                                  SQLITE_STATIC);
                break;
        }
    }
    return Run(statement);
}

bool StoreFile::Write(bool removeAll, std::span<const Change> changes, bool durable) {
    if (durable) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    bool ok = Run(begin_) && (!removeAll || Run(removeAll_));
    for (size_t i = 0; ok && i < changes.size(); ++i)
        ok = Put(changes[i]);
    ok = ok && Run(commit_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string cause = lastError_;
        Run(rollback_);
        lastError_ = cause;
    }
    if (durable) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Folding the journal into the file and cutting it to nothing gives back what it held, so that the
    // next try has the most room the disk can give.
    if (!ok) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);

    // Logged once per spell of failures: the frame loop retries every frame.
    if (!ok && !failing_) {
        Log::Error(
            "Stored values: could not write {}: {}; the values are kept in memory and written again "
            "at the next flush",
            path_.string(), lastError_);
    } else if (ok && failing_) {
        Log::Info("Stored values: {} is written again", path_.string());
    }
    failing_ = !ok;
    return ok;
}

void StoreFile::Disconnect() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &put_, &remove_, &removeAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace platform
