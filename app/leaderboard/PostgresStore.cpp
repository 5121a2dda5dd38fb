// The store for more than one machine: PostgreSQL through libpq, every value a bound parameter.
// Verifiers on several machines claim runs with FOR UPDATE SKIP LOCKED, so they never wait on one
// another's rows and never take the same one.
#include "app/leaderboard/Store.h"
#include "app/leaderboard/StoreSql.h"

#include <libpq-fe.h>

#include <optional>
#include <string>
#include <vector>

namespace leaderboard {
namespace {

using Param = std::optional<std::string>;

class PostgresStore final : public Store {
  public:
    explicit PostgresStore(const std::string& connection) : where_(WithoutPassword(connection)) {
        conn_ = PQconnectdb(connection.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError(where_ + ": " + Trimmed(message));
        }
        // Two processes creating the schema at once would trip over each other in the catalogue.
        Run("BEGIN", {});
        Run("SELECT pg_advisory_xact_lock(7140431)", {});
        Run(std::string("CREATE TABLE IF NOT EXISTS runs (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY "
                        "KEY, ") +
                sql::kColumns + ")",
            {});
        for (const char* index : sql::kIndexes)
            Run(index, {});
        Run("COMMIT", {});
    }
    ~PostgresStore() override { PQfinish(conn_); }

    int64_t Submit(const NewRun& run) override {
        auto rows =
            Run(sql::kSubmit, {run.road, run.name, N(run.score), run.run, run.address, N(run.submittedAt)});
        return Int(rows.at(0).at(0));
    }

    std::optional<RunRecord> Get(int64_t id) override {
        auto rows = Run(sql::kGet, {N(id)});
        if (rows.empty()) return std::nullopt;
        const auto& r = rows[0];
        RunRecord out;
        out.id = Int(r[0]);
        out.road = r[1];
        out.name = r[2];
        out.score = Int(r[3]);
        out.status = r[4];
        out.reason = r[5];
        out.verifier = r[6];
        out.leaseUntil = Int(r[7]);
        out.attempts = int(Int(r[8]));
        out.submittedAt = Int(r[9]);
        return out;
    }

    std::vector<BoardEntry> Top(const std::string& road, int64_t since, int limit) override {
        std::vector<BoardEntry> out;
        for (const auto& r : Run(sql::kTop, {road, N(since), N(limit)}))
            out.push_back({int(out.size()) + 1, r[0], Int(r[1])});
        return out;
    }

    PlayerStanding Player(const std::string& road, const std::string& name) override {
        PlayerStanding out;
        auto best = Run(sql::kBestOf, {road, name});
        if (!best.empty()) {
            out.best = Int(best[0][0]);
            out.rank = int(Int(Run(sql::kAhead, {road, best[0][0], best[0][1]}).at(0).at(0))) + 1;
        }
        out.pending = int(Int(Run(sql::kPendingOf, {road, name}).at(0).at(0)));
        return out;
    }

    int PendingFrom(const std::string& address, int upTo) override {
        return int(Int(Run(sql::kPendingFrom, {address, N(upTo)}).at(0).at(0)));
    }

    std::optional<Claimed> Claim(const std::string& verifier, int64_t now, int64_t leaseMs) override {
        auto rows =
            Run("UPDATE runs SET verifier = $1, lease_until = $2, attempts = attempts + 1 WHERE id = "
                "(SELECT id FROM runs WHERE status = 'pending' AND lease_until <= $3 ORDER BY id LIMIT 1 "
                "FOR UPDATE SKIP LOCKED) RETURNING id, road, name, score, run, lease_until",
                {verifier, N(now + leaseMs), N(now)});
        if (rows.empty()) return std::nullopt;
        const auto& r = rows[0];
        return Claimed{Int(r[0]), r[1], r[2], Int(r[3]), r[4], Int(r[5])};
    }

    int Pending() override { return int(Int(Run(sql::kPending, {}).at(0).at(0))); }

    bool Judge(int64_t id, const std::string& verifier, int64_t now, bool accepted,
               const std::string& reason) override {
        int changed = 0;
        Run(sql::kJudge, {std::string(accepted ? "accepted" : "refused"), reason, N(now), N(id), verifier},
            &changed);
        return changed == 1;
    }

  private:
    static std::string N(int64_t n) { return std::to_string(n); }
    static int64_t Int(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }

    // A dropped connection is opened again once before the statement counts as failed.
    std::vector<std::vector<std::string>> Run(const std::string& text, const std::vector<Param>& params,
                                              int* changed = nullptr) {
        for (int attempt = 0;; ++attempt) {
            if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
            std::vector<const char*> values;
            for (const Param& p : params)
                values.push_back(p ? p->c_str() : nullptr);
            PGresult* result = PQexecParams(conn_, text.c_str(), int(values.size()), nullptr, values.data(),
                                            nullptr, nullptr, 0);
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                std::vector<std::vector<std::string>> rows;
                for (int r = 0; r < PQntuples(result); ++r) {
                    std::vector<std::string> row;
                    for (int c = 0; c < PQnfields(result); ++c)
                        row.emplace_back(PQgetvalue(result, r, c), size_t(PQgetlength(result, r, c)));
                    rows.push_back(std::move(row));
                }
                if (changed) *changed = std::atoi(PQcmdTuples(result));
                PQclear(result);
                return rows;
            }
            std::string message = Trimmed(PQerrorMessage(conn_));
            PQclear(result);
            if (attempt == 0 && PQstatus(conn_) != CONNECTION_OK) continue;
            throw StoreError(where_ + ": " + message);
        }
    }

    std::string where_;
    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& connection) {
    return std::make_unique<PostgresStore>(connection);
}

}  // namespace leaderboard
