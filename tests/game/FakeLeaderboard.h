// A shared leaderboard server for the tests, on a loopback port the system picks: it speaks the
// board's HTTP API, keeps what it was sent, and lets the test decide when a run is checked.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class FakeLeaderboard {
  public:
    struct Run {
        long id = 0;
        std::string road, name;
        long long score = 0;
        std::string run;
        std::string status = "pending";
        std::string reason;
    };

    FakeLeaderboard();
    ~FakeLeaderboard();
    FakeLeaderboard(const FakeLeaderboard&) = delete;
    FakeLeaderboard& operator=(const FakeLeaderboard&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Another player's accepted best on a road, made `when` ("day": today, so it counts for the day,
    // the week and all time; "week": earlier this week; "all": before). Accepted runs are today's.
    void AddEntry(const std::string& road, const std::string& name, long long score,
                  const std::string& when = "all");
    // Marks a run "accepted" or "refused".
    void Settle(long id, const std::string& status, const std::string& reason = {});
    // The next POST is answered with this status and error instead (0: taken as usual).
    void RefuseNext(int status, const std::string& error);
    std::vector<Run> Runs();
    // From now on every answer is well-formed JSON of the wrong shape (wrong types, missing fields).
    void AnswerNonsense();

  private:
    struct Entry {
        std::string road, name;
        long long score;
        std::string when;
    };
    // Best per name in the period, highest first; lock held.
    std::vector<Entry> Board(const std::string& road, const std::string& period = "all");

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
    bool nonsense_ = false;
    int refuseStatus_ = 0;
    std::string refuseError_;
};

}  // namespace testing_support
