// The statements both stores run. Parameters are written $1, $2 ... and each first appears in
// numeric order, so SQLite (which numbers named parameters by first appearance) and PostgreSQL read
// them the same way. Nothing of a request is ever spliced into the text.
#pragma once

namespace leaderboard::sql {

inline constexpr const char* kColumns =
    "road TEXT NOT NULL, name TEXT NOT NULL, score BIGINT NOT NULL, run TEXT NOT NULL, "
    "address TEXT NOT NULL, submitted_at BIGINT NOT NULL, status TEXT NOT NULL DEFAULT 'pending', "
    "reason TEXT NOT NULL DEFAULT '', verifier TEXT NOT NULL DEFAULT '', "
    "lease_until BIGINT NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0, "
    "judged_at BIGINT NOT NULL DEFAULT 0";

inline constexpr const char* kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS runs_queue ON runs (status, id)",
    "CREATE INDEX IF NOT EXISTS runs_board ON runs (road, status, name, score)",
    "CREATE INDEX IF NOT EXISTS runs_address ON runs (address, status)",
};

inline constexpr const char* kSubmit =
    "INSERT INTO runs (road, name, score, run, address, submitted_at) VALUES ($1, $2, $3, $4, $5, $6) "
    "RETURNING id";

inline constexpr const char* kGet =
    "SELECT id, road, name, score, status, reason, verifier, lease_until, attempts, submitted_at "
    "FROM runs WHERE id = $1";

// The best run of each name: its highest score, the earliest of equal ones.
#define LEADERBOARD_BEST_PER_NAME(since)                                                          \
    "SELECT name, score, id, ROW_NUMBER() OVER (PARTITION BY name ORDER BY score DESC, id) AS n " \
    "FROM runs WHERE road = $1 AND status = 'accepted'" since

inline constexpr const char* kTop = "SELECT name, score FROM (" LEADERBOARD_BEST_PER_NAME(
    " AND submitted_at >= $2") ") AS best WHERE n = 1 ORDER BY score DESC, id LIMIT $3";

inline constexpr const char* kBestOf =
    "SELECT score, id FROM runs WHERE road = $1 AND name = $2 AND status = 'accepted' "
    "ORDER BY score DESC, id LIMIT 1";

inline constexpr const char* kAhead = "SELECT COUNT(*) FROM (" LEADERBOARD_BEST_PER_NAME(
    "") ") AS best WHERE n = 1 AND (score > $2 OR (score = $2 AND id < $3))";

#undef LEADERBOARD_BEST_PER_NAME

inline constexpr const char* kPendingOf =
    "SELECT COUNT(*) FROM runs WHERE road = $1 AND name = $2 AND status = 'pending'";

// Counted only up to the cap: the answer is the same, and a flood's long queue costs nothing more.
inline constexpr const char* kPendingFrom =
    "SELECT COUNT(*) FROM (SELECT 1 FROM runs WHERE address = $1 AND status = 'pending' LIMIT $2) AS waiting";

inline constexpr const char* kPending = "SELECT COUNT(*) FROM runs WHERE status = 'pending'";

inline constexpr const char* kJudge =
    "UPDATE runs SET status = $1, reason = $2, judged_at = $3 "
    "WHERE id = $4 AND verifier = $5 AND status = 'pending' AND lease_until > $3";

}  // namespace leaderboard::sql
