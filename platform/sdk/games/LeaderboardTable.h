// The local leaderboards: every distinct score each player reported, per leaderboard id, in one SQLite
// file. Reporting the same score again adds nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

struct LeaderboardRow {
    int rank = 0;  // from 1
    std::string playerId;
    std::string playerName;
    std::int64_t score = 0;
    bool operator==(const LeaderboardRow&) const = default;
};

class LeaderboardTable {
  public:
    // Creates the file and its folders when missing; Ok() is false (logged) when it can't be used.
    explicit LeaderboardTable(const std::filesystem::path& file);
    ~LeaderboardTable();
    LeaderboardTable(const LeaderboardTable&) = delete;
    LeaderboardTable& operator=(const LeaderboardTable&) = delete;

    bool Ok() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    bool Report(const std::string& leaderboardId, const std::string& playerId, const std::string& playerName,
                std::int64_t score);
    // Highest first; equal scores in the order they were first reported.
    std::vector<LeaderboardRow> Top(const std::string& leaderboardId, int count) const;

  private:
    bool Exec(const char* sql);
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace platform
