// The store on one machine: a SQLite file in WAL mode that the server and its verifiers open side by
// side, each statement waiting out the others' short write locks.
#include "app/leaderboard/Store.h"
#include "app/leaderboard/StoreSql.h"

#include <sqlite3.h>
#include <unistd.h>

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace leaderboard {
namespace {

using Value = std::variant<int64_t, std::string>;

// Up to ten seconds in steps of a fifth of a millisecond.
int RetrySoon(void*, int attempt) {
    if (attempt >= 50'000) return 0;
    ::usleep(200);
    return 1;
}

class SqliteStore final : public Store {
  public:
    explicit SqliteStore(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError(path + ": " + message);
        }
        // Another process's write lock is held for a statement's length: retry at once and often
        // rather than with SQLite's own growing sleeps, which the server's one thread would sit out.
        sqlite3_busy_handler(db_, RetrySoon, nullptr);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec(std::string("CREATE TABLE IF NOT EXISTS runs (id INTEGER PRIMARY KEY AUTOINCREMENT, ") +
             sql::kColumns + ")");
        for (const char* index : sql::kIndexes)
            Exec(index);
    }
    ~SqliteStore() override {
        for (auto& [text, statement] : prepared_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    int64_t Submit(const NewRun& run) override {
        auto rows =
            Query(sql::kSubmit, {run.road, run.name, run.score, run.run, run.address, run.submittedAt});
        return std::get<int64_t>(rows.at(0).at(0));
    }

    std::optional<RunRecord> Get(int64_t id) override {
        auto rows = Query(sql::kGet, {id});
        if (rows.empty()) return std::nullopt;
        const auto& r = rows[0];
        RunRecord out;
        out.id = Int(r[0]);
        out.road = Text(r[1]);
        out.name = Text(r[2]);
        out.score = Int(r[3]);
        out.status = Text(r[4]);
        out.reason = Text(r[5]);
        out.verifier = Text(r[6]);
        out.leaseUntil = Int(r[7]);
        out.attempts = int(Int(r[8]));
        out.submittedAt = Int(r[9]);
        return out;
    }

    std::vector<BoardEntry> Top(const std::string& road, int64_t since, int limit) override {
        std::vector<BoardEntry> out;
        for (const auto& r : Query(sql::kTop, {road, since, int64_t(limit)}))
            out.push_back({int(out.size()) + 1, Text(r[0]), Int(r[1])});
        return out;
    }

    PlayerStanding Player(const std::string& road, const std::string& name) override {
        PlayerStanding out;
        auto best = Query(sql::kBestOf, {road, name});
        if (!best.empty()) {
            out.best = Int(best[0][0]);
            out.rank = int(Int(Query(sql::kAhead, {road, *out.best, Int(best[0][1])}).at(0).at(0))) + 1;
        }
        out.pending = int(Int(Query(sql::kPendingOf, {road, name}).at(0).at(0)));
        return out;
    }

    int PendingFrom(const std::string& address, int upTo) override {
        return int(Int(Query(sql::kPendingFrom, {address, int64_t(upTo)}).at(0).at(0)));
    }

    std::optional<Claimed> Claim(const std::string& verifier, int64_t now, int64_t leaseMs) override {
        // One statement, so it runs under one write lock: no other process picks the same row.
        auto rows = Query(
            "UPDATE runs SET verifier = $1, lease_until = $2, attempts = attempts + 1 WHERE id = "
            "(SELECT id FROM runs WHERE status = 'pending' AND lease_until <= $3 ORDER BY id LIMIT 1) "
            "RETURNING id, road, name, score, run, lease_until",
            {verifier, now + leaseMs, now});
        if (rows.empty()) return std::nullopt;
        const auto& r = rows[0];
        return Claimed{Int(r[0]), Text(r[1]), Text(r[2]), Int(r[3]), Text(r[4]), Int(r[5])};
    }

    int Pending() override { return int(Int(Query(sql::kPending, {}).at(0).at(0))); }

    bool Judge(int64_t id, const std::string& verifier, int64_t now, bool accepted,
               const std::string& reason) override {
        Query(sql::kJudge, {std::string(accepted ? "accepted" : "refused"), reason, now, id, verifier});
        return sqlite3_changes(db_) == 1;
    }

  private:
    static int64_t Int(const Value& v) {
        return std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0;
    }
    static std::string Text(const Value& v) {
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }

    void Exec(const std::string& statement) {
        char* message = nullptr;
        if (sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw StoreError("sqlite: " + text);
        }
    }

    // Each statement is prepared once and kept: the server asks the same few all day.
    sqlite3_stmt* Prepared(const char* text) {
        auto found = prepared_.find(text);
        if (found != prepared_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        prepared_.emplace(text, statement);
        return statement;
    }

    std::vector<std::vector<Value>> Query(const char* text, const std::vector<Value>& params) {
        sqlite3_stmt* statement = Prepared(text);
        // Reset however the statement ends, so its transaction never outlives the call.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{statement};
        for (size_t i = 0; i < params.size(); ++i) {
            const int at = int(i) + 1;
            if (const auto* n = std::get_if<int64_t>(&params[i]))
                sqlite3_bind_int64(statement, at, *n);
            else {
                const std::string& s = std::get<std::string>(params[i]);
                sqlite3_bind_text(statement, at, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        std::vector<std::vector<Value>> rows;
        for (;;) {
            int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
            std::vector<Value> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_INTEGER)
                    row.emplace_back(int64_t(sqlite3_column_int64(statement, c)));
                else {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(t ? t : "", size_t(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace leaderboard
