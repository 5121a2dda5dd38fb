// Recording a run and playing it back: the replay's trace is the recorded run's, byte for byte.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>
#include "tests/app/GameProcess.h"
#include "tests/game/FakeLeaderboard.h"
#include "tests/game/TimeServerProcess.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Replay : public testing_support::GameFolderTest {
  protected:
    Replay() : GameFolderTest("sprintway-replay-") {}
};

// A recording as older builds wrote it, without checksums, for the tests that edit one by hand.
std::string WithoutChecksums(const std::string& recording) {
    std::string out;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
        if (line == "check fnv1a-32") continue;
        if (line.size() > 10 && line.compare(line.size() - 10, 2, " #") == 0) line.resize(line.size() - 10);
        out += line + '\n';
    }
    return out;
}

// Play, a key and a swipe each way, a jump and a roll, the d-pad, a flick of the stick, a held key.
const std::string kPlay = "120 click ButtonPlay_players\n";
// Each line starts with the frame it applies to: the stick is pushed at 460 and let go at 464, and
// A is held from 580 to 590.
const std::string kScript =
    "160 key Left\n"
    "220 drag 400 300 700 300\n"
    "280 key Up\n"
    "360 key Down\n"
    "410 pad DpadRight\n"
    "460 stick 1 0\n"
    "464 stick 0 0\n"
    "510 drag 640 200 640 500\n"
    "580 keydown A\n"
    "590 keyup A\n"
    "660 drag 700 300 400 300\n";

TEST_F(Replay, AReplayRepeatsTheRecordedRunFrameForFrame) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> extra;
        long frames;
        bool powerUps;  // the bot goes for them; a run steered by the script alone may miss every one
    };
    const std::vector<Case> cases = {
        {"script", kPlay + kScript, {}, 900, false},
        // The bot presses Play itself.
        {"bot and script on the village road", kScript, {"--bot", "--road", "Village"}, 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Path("input.txt")) << c.script;
        fs::remove_all(Path("rec-data"));
        fs::remove_all(Path("play-data"));
        std::string err;
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "Game_Runner",
                                         "--frames",
                                         std::to_string(c.frames),
                                         "--seed",
                                         "5",
                                         "--input",
                                         Path("input.txt").string(),
                                         "--record",
                                         Path("run.rec").string(),
                                         "--trace",
                                         Path("recorded.jsonl").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(Run(args, "rec-data", err), 0) << err;
        ASSERT_EQ(Run({"--replay", Path("run.rec").string(), "--trace", Path("replayed.jsonl").string()},
                      "play-data", err),
                  0)
            << err;

        std::string recording = testing_support::ReadFile(Path("run.rec")),
                    recorded = testing_support::ReadFile(Path("recorded.jsonl"));
        for (const char* event : {" d ", " u ", " m ", " kd Left", " ku A", " pd DpadRight", " ax 0 1"})
            EXPECT_NE(recording.find(event), std::string::npos) << "the recording holds \"" << event << "\"";
        EXPECT_NE(recorded.find("\"currentGameMenu\":\"game\""), std::string::npos) << "the run started";
        if (c.powerUps) {
            EXPECT_NE(recorded.find("\"effects\":[\"OnPlayer"), std::string::npos);
        }
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), c.frames);
        EXPECT_TRUE(recorded == testing_support::ReadFile(Path("replayed.jsonl"))) << "the two traces differ";
    }
}

TEST_F(Replay, TheReplayPlaysTheRecordedInputNotTheScript) {
    std::ofstream(Path("input.txt")) << kPlay + kScript;
    std::string err;
    ASSERT_EQ(Run({"--headless", "--scene", "Game_Runner", "--frames", "200", "--input",
                   Path("input.txt").string(), "--record", Path("run.rec").string()},
                  "rec-data", err),
              0)
        << err;
    // Without the press of Play the replayed run never leaves the shop.
    std::string recording = WithoutChecksums(testing_support::ReadFile(Path("run.rec"))), edited;
    std::istringstream lines(recording);
    bool pressGone = false, releaseGone = false;  // the first press and release are the click on Play
    for (std::string line; std::getline(lines, line);) {
        if (!pressGone && line.find(" d ") != std::string::npos) {
            line = line.substr(0, line.find(' '));
            pressGone = true;
        } else if (!releaseGone && line.find(" u ") != std::string::npos) {
            line = line.substr(0, line.find(' '));
            releaseGone = true;
        }
        edited += line + '\n';
    }
    ASSERT_NE(edited, recording) << "the press of Play was recorded";
    std::ofstream(Path("edited.rec")) << edited;
    ASSERT_EQ(Run({"--replay", Path("edited.rec").string(), "--trace", Path("replayed.jsonl").string()},
                  "play-data", err),
              0)
        << err;
    std::string replayed = testing_support::ReadFile(Path("replayed.jsonl"));
    EXPECT_EQ(replayed.find("\"currentGameMenu\":\"game\""), std::string::npos);
    EXPECT_EQ(std::count(replayed.begin(), replayed.end(), '\n'), 200);
}

TEST_F(Replay, ABadRecordingOrOptionFailsWithItsFileAndLine) {
    const std::string good = "sprintway-recording 1\nseed 5\nscene Game_Runner\nscreen 1280 720\nframes\n";
    struct Case {
        std::string text;
        std::vector<std::string> extra;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a film\n", {}, ":1: not a recording"},
        {good + "0.016\n0.016 d 1\n", {}, ":7: bad input event \"d\""},
        {good + "0.016 kd NoSuchKey\n", {}, ":6: bad input event \"kd\""},
        {good + "-0.5\n", {}, ":6: a frame starts with its frame time"},
        {"sprintway-recording 1\nseed 5\nscene Game_Runner\n", {}, "no \"frames\" line"},
        {"sprintway-recording 1\nseed many\n", {}, ":2: seed needs a whole number"},
        {good + "0.016 s 0 720\n", {}, ":6: bad input event \"s\""},
        {good + "0.016 s 1280 -4\n", {}, ":6: bad input event \"s\""},
        {good + "0.016 c 999999999999999999\n", {}, ":6: bad input event \"c\""},
        {good + "0.016 w 0 200 - %4\n", {}, ":6: bad input event \"w\""},
        {good + "0.016 f 2\n", {}, ":6: bad input event \"f\""},
        {"sprintway-recording 1\nscene Game_Runner\nstored x money 5\nframes\n", {}, ":3: stored needs"},
        {"sprintway-recording 1\ncheck fnv1a-32\nscene Game_Runner\nframes\n0.016 #00000000\n",
         {},
         ":5: the checksum does not match"},
        {good + "0.016 #00000000\n", {}, ":6: a checksum in a recording without a \"check\" line"},
        {"sprintway-recording 1\nscene Game_Runner\nscreen 0 720\nframes\n", {}, ":3: screen needs"},
        {"sprintway-recording 1\nscene Game_Runner\nroad Moon\nframes\n", {}, ":3: road needs City"},
        {"sprintway-recording 1\nscene Game_Runner\nscene mainmenu\nframes\n",
         {},
         ":3: scene is given twice"},
        {"sprintway-recording 1\nscene ../../etc/x\nframes\n", {}, ":2: scene needs a scene's name"},
        {"sprintway-recording 1\nseed 5\nscene Nowhere\nframes\n0.016\n",
         {},
         ":3: the scene \"Nowhere\" is not one of the game's"},
        {good, {"--bot"}, "does not go with --bot"},
        {good, {"--set", "debug.keys=true"}, "takes the road and settings from its recording"},
    };
    for (const Case& c : cases) {
        std::ofstream(Path("bad.rec")) << c.text;
        std::vector<std::string> args = {"--replay", Path("bad.rec").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string err;
        EXPECT_EQ(Run(args, "data", err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// Recordings are shared: a replay takes the run from one, never where files go, what is asked of
// the network or the environment, and it says what it left out.
TEST_F(Replay, AReplayAppliesOnlyTheSettingsThatChangeTheRun) {
    std::ofstream(Path("input.txt")) << kPlay;
    std::string err;
    ASSERT_EQ(
        Run({"--headless", "--scene", "Game_Runner", "--frames", "200", "--input", Path("input.txt").string(),
             "--set", "analytics.file=" + Path("analytics.jsonl").string(), "--set", "ads.network.fillRate=0",
             "--record", Path("run.rec").string(), "--trace", Path("recorded.jsonl").string()},
            "rec-data", err),
        0)
        << err;
    ASSERT_TRUE(fs::exists(Path("analytics.jsonl"))) << "the recorded run wrote its events there";
    fs::remove(Path("analytics.jsonl"));

    std::string recording = WithoutChecksums(testing_support::ReadFile(Path("run.rec")));
    const std::vector<std::string> foreign = {
        "set serverTime.url=http://192.0.2.1:9/",
        "env XDG_DATA_HOME=" + Path("moved").string(),
        "env SPRINTWAY_ANALYTICS_FILE=" + Path("env-analytics.jsonl").string(),
        "env SPRINTWAY_ADS_NETWORK_FILLRATE=0",
        // The player's volume is this machine's, not the run's.
        "stored f settings.musicVolume 0.25",
    };
    std::string extra;
    for (auto& line : foreign)
        extra += line + "\n";
    recording.insert(recording.find("frames\n"), extra);
    std::ofstream(Path("shared.rec")) << recording;

    ASSERT_EQ(Run({"--replay", Path("shared.rec").string(), "--trace", Path("replayed.jsonl").string()},
                  "play-data", err),
              0)
        << err;
    EXPECT_TRUE(testing_support::ReadFile(Path("recorded.jsonl")) ==
                testing_support::ReadFile(Path("replayed.jsonl")))
        << "the setting that changes the run was applied";
    EXPECT_FALSE(fs::exists(Path("analytics.jsonl")));
    EXPECT_FALSE(fs::exists(Path("env-analytics.jsonl")));
    EXPECT_FALSE(fs::exists(Path("moved")));
    EXPECT_TRUE(fs::exists(Path("play-data") / "stored-values.db"))
        << "the store is where this command put it";
    for (const std::string& line : {std::string("set analytics.file=") + Path("analytics.jsonl").string(),
                                    foreign[0], foreign[1], foreign[2], foreign[4]})
        EXPECT_NE(err.find("ignored \"" + line + "\""), std::string::npos) << line << "\n" << err;
    EXPECT_EQ(err.find("ignored \"set ads.network.fillRate"), std::string::npos) << err;
    EXPECT_EQ(err.find("ignored \"env SPRINTWAY_ADS_NETWORK_FILLRATE"), std::string::npos) << err;
}

// Written on another system, or cut short as the recorder was killed: the frames that are whole play.
TEST_F(Replay, CrlfLineEndsAndALastLineCutShortStillReplay) {
    std::ofstream(Path("input.txt")) << kPlay + kScript;
    std::string err;
    ASSERT_EQ(
        Run({"--headless", "--scene", "Game_Runner", "--frames", "300", "--input", Path("input.txt").string(),
             "--record", Path("run.rec").string(), "--trace", Path("recorded.jsonl").string()},
            "rec-data", err),
        0)
        << err;
    std::string recording = testing_support::ReadFile(Path("run.rec")),
                recorded = testing_support::ReadFile(Path("recorded.jsonl"));

    std::string crlf;
    for (char c : recording)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(Path("crlf.rec"), std::ios::binary) << crlf;
    ASSERT_EQ(Run({"--replay", Path("crlf.rec").string(), "--trace", Path("crlf.jsonl").string()},
                  "crlf-data", err),
              0)
        << err;
    EXPECT_TRUE(recorded == testing_support::ReadFile(Path("crlf.jsonl"))) << "CRLF replays the same run";

    // Cut inside the frame time of the last line: "0.01" of "0.016666668" would be a frame of its own.
    size_t lastLine = recording.rfind('\n', recording.size() - 2) + 1;
    std::ofstream(Path("cut.rec"), std::ios::binary) << recording.substr(0, lastLine + 4);
    ASSERT_EQ(
        Run({"--replay", Path("cut.rec").string(), "--trace", Path("cut.jsonl").string()}, "cut-data", err),
        0)
        << err;
    EXPECT_NE(err.find("warning: " + Path("cut.rec").string() + ":"), std::string::npos) << err;
    EXPECT_NE(err.find("the last line was cut short; the 299 frames before it are replayed"),
              std::string::npos)
        << err;
    std::string cut = testing_support::ReadFile(Path("cut.jsonl"));
    EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), 299);
    EXPECT_TRUE(recorded.starts_with(cut)) << "the frames before the cut are the recorded ones";
}

// A session as a player has it: the menus, a road, a run to its end, on a store that earlier runs
// filled, with the real server clock answering. The replay has none of that around it: an empty data
// folder and no clock to ask.
class SessionReplay : public Replay {
  protected:
    // Records it into `run.rec` and its trace into `recorded.jsonl`.
    void RecordSession() {
        testing_support::TimeServerProcess clock(testing_support::NoonOfDay(2026, 200));
        ASSERT_TRUE(clock.Listening());
        std::string err;
        std::ofstream(Path("earlier.txt")) << kPlay;
        ASSERT_EQ(Run({"--headless", "--scene", "Game_Runner", "--frames", "1500", "--input",
                       Path("earlier.txt").string(), "--set", "serverTime.url=offline:"},
                      "rec-data", err),
                  0)
            << err;
        std::ofstream(Path("session.txt")) << "200 click ButtonFreeRun\n260 click LevelCity\n"
                                              "480 click ButtonPlay_players\n";
        ASSERT_EQ(Run({"--headless", "--frames", "1500", "--input", Path("session.txt").string(), "--set",
                       "serverTime.url=" + clock.Url(), "--record", Path("run.rec").string(), "--trace",
                       Path("recorded.jsonl").string()},
                      "rec-data", err),
                  0)
            << err;
        recordedLog_ = err;
    }
    // Replays `file` offline into an empty folder; the exit code, stderr in `err`.
    int ReplayOffline(const std::string& file, std::string& err) {
        fs::remove_all(Path("play-data"));
        fs::remove(Path("replayed.jsonl"));
        setenv("SPRINTWAY_SERVERTIME_URL", "offline:", 1);
        int code = Run({"--replay", Path(file).string(), "--trace", Path("replayed.jsonl").string()},
                       "play-data", err);
        unsetenv("SPRINTWAY_SERVERTIME_URL");
        return code;
    }
    std::string recordedLog_;
};

TEST_F(SessionReplay, ASessionReplaysOfflineFromAnEmptyFolderToTheSameTrace) {
    RecordSession();
    std::string recording = testing_support::ReadFile(Path("run.rec")),
                recorded = testing_support::ReadFile(Path("recorded.jsonl"));
    EXPECT_NE(recording.find("\nstored i BestScore 42\n"), std::string::npos) << "the earlier run's best";
    EXPECT_NE(recording.find(" w 0 200 - 07/19/2026%2012:00:00%20PM"), std::string::npos)
        << "the clock's answer is on the frame that received it";
    EXPECT_NE(recorded.find("\"scene\":\"mainmenu\""), std::string::npos);
    EXPECT_NE(recorded.find("\"currentGameMenu\":\"game\""), std::string::npos) << "the run started";
    EXPECT_NE(recordedLog_.find("completed.\n 7/19/2026 12:00:00 AM 12:0"), std::string::npos)
        << recordedLog_;

    std::string err;
    ASSERT_EQ(ReplayOffline("run.rec", err), 0) << err;
    EXPECT_TRUE(recorded == testing_support::ReadFile(Path("replayed.jsonl"))) << "the two traces differ";
    EXPECT_NE(err.find("completed.\n 7/19/2026 12:00:00 AM 12:0"), std::string::npos)
        << "the recorded day, not today's";
}

TEST_F(SessionReplay, AChangedRecordingIsRefusedAtItsLine) {
    RecordSession();
    const std::string recording = testing_support::ReadFile(Path("run.rec"));
    std::vector<std::string> lines;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const int firstFrame = int(std::find(lines.begin(), lines.end(), "frames") - lines.begin()) + 1;
    int press = 0;  // the click on "Free run"
    while (lines[size_t(press)].find(" d ") == std::string::npos)
        ++press;
    auto join = [](const std::vector<std::string>& v) {
        std::string out;
        for (auto& l : v)
            out += l + "\n";
        return out;
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> change;
        int line;  // 1-based, where the error points
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a frame time", [&](auto& v) { v[size_t(firstFrame + 9)].replace(0, 4, "0.02"); }, firstFrame + 10,
         "the checksum does not match"},
        {"where the pointer went down",
         [&](auto& v) {
             std::string& l = v[size_t(press)];
             l.replace(l.find(" d ") + 3, 1, "9");
         },
         press + 1, "the checksum does not match"},
        {"a stored value in the header",
         [&](auto& v) {
             for (auto& l : v)
                 if (l == "stored i BestScore 42") l = "stored i BestScore 99999";
         },
         firstFrame + 1, "the checksum does not match"},
        {"a checksum taken off",
         [&](auto& v) { v[size_t(firstFrame + 3)].resize(v[size_t(firstFrame + 3)].size() - 10); },
         firstFrame + 4, "the line has no checksum"},
        {"a frame left out", [&](auto& v) { v.erase(v.begin() + firstFrame + 5); }, firstFrame + 6,
         "the checksum does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> changed = lines;
        c.change(changed);
        std::ofstream(Path("changed.rec")) << join(changed);
        std::string err;
        EXPECT_EQ(ReplayOffline("changed.rec", err), 2);
        EXPECT_NE(err.find(Path("changed.rec").string() + ":" + std::to_string(c.line) + ": " + c.message),
                  std::string::npos)
            << err;
    }

    // A killed session keeps every whole frame: a prefix that ends on a line checks.
    std::vector<std::string> cut(lines.begin(), lines.begin() + firstFrame + 700);
    std::ofstream(Path("cut.rec")) << join(cut);
    std::string err;
    ASSERT_EQ(ReplayOffline("cut.rec", err), 0) << err;
    std::string replayed = testing_support::ReadFile(Path("replayed.jsonl"));
    EXPECT_EQ(std::count(replayed.begin(), replayed.end(), '\n'), 700);
    EXPECT_TRUE(testing_support::ReadFile(Path("recorded.jsonl")).starts_with(replayed));
}

// What the shared board's server does with a run: replays it with an empty data folder and no
// network, and reads the score of the last game over in the trace.
long long LastGameOverScore(const std::string& trace) {
    std::istringstream lines(trace);
    bool over = true;
    long long score = -1;
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        bool now = j["isGameOver"].get<bool>();
        if (now && !over) score = (long long)(j["score"].get<double>());
        over = now;
    }
    return score;
}

TEST_F(Replay, EachRunOfASessionGoesToTheSharedBoardAndReplaysToItsScore) {
    testing_support::FakeLeaderboard server;
    std::ofstream(Path("input.txt")) << kPlay << "480 click ButtonSkipVideo\n620 click ButtonPlay_players\n";
    std::string err;
    ASSERT_EQ(Run({"--headless", "--scene", "Game_Runner", "--frames", "1000", "--input",
                   Path("input.txt").string(), "--set", "leaderboard.url=" + server.Url(), "--set",
                   "games.playerName=Ann", "--set", "ads.network.offline=true", "--trace",
                   Path("played.jsonl").string()},
                  "rec-data", err),
              0)
        << err;
    const std::string session = testing_support::ReadFile(Path("rec-data") / "session.rec");
    std::vector<testing_support::FakeLeaderboard::Run> runs = server.Runs();
    ASSERT_EQ(runs.size(), 2u) << err;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].road, "City");
        EXPECT_EQ(runs[i].name, "Ann");
        EXPECT_TRUE(session.starts_with(runs[i].run)) << "the session as it stood at that game over";
        EXPECT_EQ(runs[i].run.find("leaderboard.url"), std::string::npos) << "no address leaves the machine";
        EXPECT_NE(runs[i].run.find("\nset ads.network.offline=true\n"), std::string::npos);
        std::ofstream(Path("sent.rec")) << runs[i].run;
        fs::remove_all(Path("check-data"));
        ASSERT_EQ(Run({"--replay", Path("sent.rec").string(), "--trace", Path("checked.jsonl").string(),
                       "--frames", "100000"},
                      "check-data", err),
                  0)
            << err;
        EXPECT_EQ(LastGameOverScore(testing_support::ReadFile(Path("checked.jsonl"))), runs[i].score);
    }
    EXPECT_LT(runs[0].run.size(), runs[1].run.size());
    EXPECT_EQ(runs[1].score, LastGameOverScore(testing_support::ReadFile(Path("played.jsonl"))));
    EXPECT_NE(runs[0].score, runs[1].score) << "two runs, told apart";
}

// Without the server clock the game takes the day from the device's: a replay on another day must
// still see the day the run saw.
TEST_F(Replay, ARunWithoutTheServerClockReplaysTheLocalClockItRead) {
    std::ofstream(Path("input.txt")) << kPlay;
    std::string err;
    // The clock gives up on the server after 5 s.
    ASSERT_EQ(
        Run({"--headless", "--scene", "Game_Runner", "--frames", "400", "--input", Path("input.txt").string(),
             "--set", "serverTime.url=offline:", "--record", Path("run.rec").string()},
            "rec-data", err),
        0)
        << err;
    std::string recording = WithoutChecksums(testing_support::ReadFile(Path("run.rec")));
    size_t reading = recording.find(" c ");
    ASSERT_NE(reading, std::string::npos) << "the clock reading is recorded";
    size_t end = recording.find_first_of(" \n", reading + 3);
    // As if the run had been played on 29 February 2020 at noon.
    recording.replace(reading + 3, end - reading - 3, "63718574400");
    std::ofstream(Path("leap-day.rec")) << recording;
    ASSERT_EQ(Run({"--replay", Path("leap-day.rec").string()}, "play-data", err), 0) << err;
    EXPECT_NE(err.find("completed.\n 2/29/2020 12:00:00 AM 12:0"), std::string::npos) << err;
}

}  // namespace
