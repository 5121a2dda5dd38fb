// Where the leaderboard keeps its runs: the submitted ones waiting for a verifier, and the verdicts.
// One interface over SQLite (one machine) and PostgreSQL (several servers and verifiers sharing one
// database), with the same schema and the same behaviour. Times are milliseconds of the Unix epoch,
// always given by the caller, so leases and periods can be tested in simulated time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leaderboard {

// The database could not be reached or refused a statement; the server answers 503.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct NewRun {
    std::string road;
    std::string name;
    int64_t score = 0;
    std::string run;  // the recording's text
    std::string address;
    int64_t submittedAt = 0;
};

struct RunRecord {
    int64_t id = 0;
    std::string road;
    std::string name;
    int64_t score = 0;
    std::string status;  // "pending", "accepted" or "refused"
    std::string reason;
    std::string verifier;  // the last one to claim it
    int64_t leaseUntil = 0;
    int attempts = 0;  // claims so far
    int64_t submittedAt = 0;
};

// A run handed to a verifier, with its lease.
struct Claimed {
    int64_t id = 0;
    std::string road;
    std::string name;
    int64_t score = 0;
    std::string run;
    int64_t leaseUntil = 0;
};

struct BoardEntry {
    int rank = 0;
    std::string name;
    int64_t score = 0;
};

struct PlayerStanding {
    std::optional<int64_t> best;
    std::optional<int> rank;
    int pending = 0;
};

class Store {
  public:
    virtual ~Store() = default;

    virtual int64_t Submit(const NewRun& run) = 0;
    virtual std::optional<RunRecord> Get(int64_t id) = 0;
    // Accepted runs submitted at or after `since`, the best per name; equal scores in the order they
    // were submitted.
    virtual std::vector<BoardEntry> Top(const std::string& road, int64_t since, int limit) = 0;
    virtual PlayerStanding Player(const std::string& road, const std::string& name) = 0;
    // The runs from one address still waiting for a verdict, counted up to `upTo`: the server's cap
    // on how much of the queue one address may fill.
    virtual int PendingFrom(const std::string& address, int upTo) = 0;

    // The oldest pending run whose lease is free or has run out, leased to `verifier` until
    // now + leaseMs. Two verifiers never hold the same run's lease at once by their clocks; clocks
    // out of step cost a replay twice at worst, never a second verdict (see Judge).
    virtual std::optional<Claimed> Claim(const std::string& verifier, int64_t now, int64_t leaseMs) = 0;
    // Pending runs, leased or not: what a verifier draining the queue still waits for.
    virtual int Pending() = 0;
    // Writes the verdict only while `verifier` holds the run's lease at `now`; false otherwise (the
    // lease ran out and the run may be someone else's, or it was judged already).
    virtual bool Judge(int64_t id, const std::string& verifier, int64_t now, bool accepted,
                       const std::string& reason) = 0;
};

// `db` empty: SQLite in `dataDir` (leaderboard.db). "postgresql://..." or "postgres://...": that
// database. Throws StoreError with a message that never holds the password.
std::unique_ptr<Store> OpenStore(const std::string& db, const std::string& dataDir);
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
std::unique_ptr<Store> OpenPostgresStore(const std::string& connection);

// The connection string as it may be logged: any password replaced by "***".
std::string WithoutPassword(const std::string& connection);

}  // namespace leaderboard
