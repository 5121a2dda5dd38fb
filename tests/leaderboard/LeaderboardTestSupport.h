// What the leaderboard's tests share: a fresh store of either kind (SQLite in a temporary folder, or
// a schema of its own in the test cluster of PostgreSQL), the recorded bot run, and temporary folders.
#pragma once

#include "app/leaderboard/Store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace leaderboard_test {

// A folder removed with everything in it at the end of the test.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

// Where a test's runs live: "sqlite" or "postgresql". `db` is what --db takes (empty for SQLite),
// `dataDir` what --data-dir takes.
struct Where {
    std::string kind;
    std::string db;
    std::string dataDir;
    std::string skip;  // why there is no such store here
    std::unique_ptr<leaderboard::Store> Open() const;
};

// A store of that kind, empty. Sets `skip` when the test cluster of PostgreSQL could not be had.
Where FreshStore(const std::string& kind, const TempDir& dir);

// Skips the test when the store cannot be had, with the reason.
#define LEADERBOARD_NEED(where) \
    if (!(where).skip.empty()) GTEST_SKIP() << (where).skip

// The recorded bot run that ends in a game over, and the score shown at it.
std::string BotRun();
int64_t BotRunScore();

std::string ReadText(const std::string& path);

inline std::string KindName(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace leaderboard_test
