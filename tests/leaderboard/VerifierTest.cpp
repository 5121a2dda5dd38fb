// The verifier as it runs: the real game replays the recorded bot run (or a run made from it to
// cheat, or broken), under limits, with the verdict written to either store; and a verifier killed
// in the middle of a replay leaves its run to another, which judges it once.
#include "tests/leaderboard/LeaderboardTestSupport.h"
#include "tests/leaderboard/Processes.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using leaderboard_test::BotRun;
using leaderboard_test::BotRunScore;
using leaderboard_test::Child;
using leaderboard_test::FreshStore;
using leaderboard_test::TempDir;

const char* const kFakeGame = SPRINTWAY_SOURCE_DIR "/tests/leaderboard/fixtures/fake-game.sh";

// The lines of a text, each with its line break.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l;
    return out;
}

// The index of the first line that holds `part`.
size_t LineWith(const std::vector<std::string>& lines, const std::string& part) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return i;
    return lines.size();
}

class VerifierTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        where = FreshStore(GetParam(), dir);
        LEADERBOARD_NEED(where);
        store = where.Open();
        run = BotRun();
        score = BotRunScore();
        ASSERT_GT(score, 0) << "the recorded bot run did not end in a game over";
        std::filesystem::create_directory(dir.path + "/tmp");
    }

    int64_t Queue(const std::string& text, int64_t claimed, const std::string& road = "City") {
        return store->Submit({road, "Bot", claimed, text, "127.0.0.1", 1});
    }

    std::vector<std::string> VerifierArgs(const std::string& id, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {VERIFIER_EXECUTABLE, "--once",      "--id",      id,
                                         "--data-dir",        where.dataDir, "--poll-ms", "100"};
        if (!where.db.empty()) args.insert(args.end(), {"--db", where.db});
#ifdef LEADERBOARD_SANITIZED_GAME
        // A sanitizer build's game reserves terabytes of address space it never touches.
        args.insert(args.end(), {"--memory-mb", "0"});
#endif
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Runs one verifier over the queue to its end; its output.
    std::string Verify(std::vector<std::string> extra = {}, std::vector<std::string> env = {}) {
        env.push_back("TMPDIR=" + dir.path + "/tmp");
        Child verifier(VerifierArgs("v", std::move(extra)), dir.path + "/verifier.log", env);
        EXPECT_EQ(verifier.Wait(300s), 0) << verifier.Output();
        EXPECT_TRUE(std::filesystem::is_empty(dir.path + "/tmp")) << "a replay's folder was left behind";
        return verifier.Output();
    }

    TempDir dir;
    leaderboard_test::Where where;
    std::unique_ptr<leaderboard::Store> store;
    std::string run;
    int64_t score = 0;
};

TEST_P(VerifierTest, AcceptsARealBotRunWithTheScoreItShowed) {
    const int64_t id = Queue(run, score);
    const std::string output = Verify();
    auto record = store->Get(id);
    EXPECT_EQ(record->status, "accepted") << record->reason << "\n" << output;
    EXPECT_EQ(record->reason, "");
    EXPECT_EQ(record->verifier, "v");
    EXPECT_NE(output.find("run " + std::to_string(id) + " accepted"), std::string::npos) << output;
    EXPECT_EQ(store->Top("City", INT64_MIN, 10).at(0).score, score);
}

TEST_P(VerifierTest, RefusesRunsThatDoNotReplayToWhatTheyClaim) {
    const std::vector<std::string> lines = Lines(run);
    const size_t firstFrame = LineWith(lines, "frames\n") + 1;
    const size_t pause = LineWith(lines, " kd P");
    ASSERT_LT(pause, lines.size()) << "the bot run has no pause";
    struct Case {
        const char* what;
        std::function<std::string()> text;
        int64_t claimed;
        std::string reason;  // a regular expression the reason matches
    };
    const Case cases[] = {
        {"a raised score", [&] { return run; }, score + 1,
         "The replay ended with a score of " + std::to_string(score) + ", not " + std::to_string(score + 1) +
             "\\."},
        {"a lowered score", [&] { return run; }, score - 1, "ended with a score of"},
        {"the pause taken out",
         [&] {
             auto edited = lines;
             edited[pause] = "0.016666668\n";
             return Join(edited);
         },
         score, "did not end in a game over|the recording was changed"},
        {"a frame time changed",
         [&] {
             auto edited = lines;
             edited[firstFrame + 300] = "0.25\n";
             return Join(edited);
         },
         score, "ended with a score of|did not end in a game over|the recording was changed"},
        {"cut before the game over",
         [&] {
             return Join({lines.begin(), lines.begin() + long(pause) + 20});
         },
         score, "did not end in a game over"},
        {"cut in the middle of a line", [&] { return run.substr(0, run.size() / 2 + 5); }, score,
         "did not end in a game over"},
        {"cut inside its header",
         [&] {
             return Join({lines.begin(), lines.begin() + 3});
         },
         score, "could not be replayed: line 3: .*frames"},
        {"garbage", [&] { return std::string("sprintway-recording 1\n\x01\x02garbage\xc3\xa9\n"); }, score,
         "could not be replayed: line 2: unexpected \"\\?\\?garbage\\?\\?\""},
        {"not a recording at all", [&] { return std::string("GIF89a"); }, score, "not a recorded run"},
        {"another version",
         [&] {
             auto edited = lines;
             edited[LineWith(lines, "version ")] = "version 0.9-elsewhere\n";
             return Join(edited);
         },
         score,
         "recorded by version 0\\.9-elsewhere, and this is version [^ ]+: it replays only on the version"},
        {"the debug keys on",
         [&] {
             auto edited = lines;
             edited.insert(edited.begin() + long(firstFrame) - 1, "set debug.keys=yes\n");
             return Join(edited);
         },
         score, "debug keys"},
        {"never pressed play",
         [&] {
             return Join({lines.begin(), lines.begin() + long(firstFrame) + 30});
         },
         0, "did not end in a game over"},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases)
        ids.push_back(Queue(c.text(), c.claimed));
    const std::string output = Verify();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto record = store->Get(ids[i]);
        EXPECT_EQ(record->status, "refused") << cases[i].what << "\n" << output;
        EXPECT_TRUE(std::regex_search(record->reason, std::regex(cases[i].reason)))
            << cases[i].what << ": " << record->reason;
        EXPECT_EQ(record->reason.find(dir.path), std::string::npos)
            << "a path reached the player: " << record->reason;
    }
    EXPECT_TRUE(store->Top("City", INT64_MIN, 10).empty());

    // Queued for another road than the one it was played on.
    const int64_t elsewhere = Queue(run, score, "Hutor");
    Verify();
    EXPECT_EQ(store->Get(elsewhere)->reason, "The run was recorded on another road.");
}

// A run that tells the fake game what to do.
std::string FakeRun(const std::string& what) {
    return "sprintway-recording 1\n" + what + "\nframes\n0.016\n";
}

TEST_P(VerifierTest, AReplayIsCutShortByItsLimits) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* fake;  // what the fake game does, or null for the real game
        const char* reason;
    };
    const Case cases[] = {
        {"too many frames", {"--frames", "100"}, nullptr, "longer than the 100 frames"},
        {"spinning", {"--cpu-seconds", "1"}, "spin", "more than the 1 seconds of processor time"},
        {"hanging",
         {"--wall-seconds", "1", "--lease-seconds", "30"},
         "sleep",
         "took longer than the 1 seconds"},
        {"eating memory", {"--memory-mb", "200"}, "hog", "could not be replayed"},
    };
    for (const Case& c : cases) {
        const int64_t id = Queue(c.fake ? FakeRun(c.fake) : run, score);
        std::vector<std::string> args = c.args;
        if (c.fake) args.insert(args.end(), {"--game", kFakeGame});
        Verify(args);
        auto record = store->Get(id);
        EXPECT_EQ(record->status, "refused") << c.what;
        EXPECT_NE(record->reason.find(c.reason), std::string::npos) << c.what << ": " << record->reason;
    }
}

TEST_P(VerifierTest, TheGameSeesOnlyTheRunAFreshFolderAndABareEnvironment) {
    const int64_t id = Queue(FakeRun("report"), score);
    Verify({"--game", kFakeGame}, {"LEADERBOARD_TEST_TOKEN=secret", "SPRINTWAY_DEBUG_KEYS=true"});
    const std::string reason = store->Get(id)->reason;
    EXPECT_TRUE(std::regex_search(
        reason,
        std::regex(
            "args --headless --replay /run\\.rec --trace /trace\\.jsonl --data-dir /data --frames \\d+;")))
        << reason;
    EXPECT_NE(reason.find("SPRINTWAY_SERVERTIME_URL=offline:"), std::string::npos) << reason;
    for (const char* leaked : {"secret", "SPRINTWAY_DEBUG_KEYS", dir.path.c_str()})
        EXPECT_EQ(reason.find(leaked), std::string::npos) << leaked << " reached the game: " << reason;
    EXPECT_TRUE(std::regex_search(reason, std::regex("; at $")))
        << "the game ran outside its own folder: " << reason;
}

// Whether a process is gone (or only a zombie waiting for its parent).
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'Z';
}

pid_t ChildOf(pid_t pid) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    return children >> child ? child : 0;
}

TEST_P(VerifierTest, ARunIsJudgedOnceWhenItsVerifierIsKilledInTheMiddleOfTheReplay) {
    const int64_t id = Queue(run, score);
    // The first verifier's lease is short, so the test waits only seconds for it to run out.
    std::filesystem::create_directory(dir.path + "/tmp-first");
    Child first(VerifierArgs("first", {"--lease-seconds", "3", "--wall-seconds", "2"}),
                dir.path + "/first.log", {"TMPDIR=" + dir.path + "/tmp-first"});
    pid_t replay = 0;
    for (auto end = std::chrono::steady_clock::now() + 60s;
         !replay && std::chrono::steady_clock::now() < end;)
        if (!(replay = ChildOf(first.Pid()))) std::this_thread::sleep_for(5ms);
    ASSERT_GT(replay, 0) << "the first verifier never started a replay: " << first.Output();
    first.Kill(SIGKILL);
    EXPECT_EQ(first.Wait(10s), 128 + SIGKILL);
    auto claimed = store->Get(id);
    EXPECT_EQ(claimed->status, "pending");
    EXPECT_EQ(claimed->verifier, "first");
    // The replay dies with its verifier rather than running on unowned.
    for (auto end = std::chrono::steady_clock::now() + 10s;
         !Gone(replay) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(Gone(replay));

    Child second(VerifierArgs("second"), dir.path + "/second.log");
    EXPECT_EQ(second.Wait(300s), 0) << second.Output();
    auto judged = store->Get(id);
    EXPECT_EQ(judged->status, "accepted") << judged->reason;
    EXPECT_EQ(judged->verifier, "second");
    EXPECT_EQ(judged->attempts, 2) << "claimed once by each";
    EXPECT_NE(second.Output().find("run " + std::to_string(id) + " accepted"), std::string::npos)
        << second.Output();
    EXPECT_FALSE(store->Judge(id, "first", judged->leaseUntil - 1, false, "late")) << "judged twice";
    EXPECT_FALSE(store->Judge(id, "second", judged->leaseUntil - 1, false, "again")) << "judged twice";
    EXPECT_EQ(store->Get(id)->status, "accepted");
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifierTest, testing::Values("sqlite", "postgresql"),
                         leaderboard_test::KindName);

}  // namespace
