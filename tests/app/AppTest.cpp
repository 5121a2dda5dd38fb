// The executable's contract: headless runs of N frames, clear failures for bad scenes and files, and
// a clean stop on a stop signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameProcess.h"

namespace {

struct GameRun {
    int code = -1;
    std::string err;
};

// Runs the game in a temporary folder named after this test process, so tests running in parallel
// don't share files. The added --data-dir keeps stored values in that folder, and removing it at
// the end means the next run starts without them.
GameRun RunGame(std::vector<std::string> args) {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-app-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto errFile = dir / "stderr.txt";
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
    GameRun run;
    run.code = testing_support::RunGameProcess(std::move(args), errFile);
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    run.err = s.str();
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace

TEST(App, HeadlessRunOfNFramesExitsZero) {
    GameRun r =
        RunGame({"--headless", "--scene", "Sandbox", "--frames", "30", "--dt", "0.02", "--seed", "7"});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(App, BuildSettingsFromTheFileAndSetReachTheGame) {
    auto events =
        std::filesystem::temp_directory_path() / ("sprintway-app-events-" + std::to_string(getpid()));
    // A file left from before could supply the first line and hide a game that wrote nothing.
    std::filesystem::remove(events);
    GameRun r = RunGame({"--headless", "--frames", "5", "--set", "analytics.file=" + events.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream in(events);
    std::string first;
    // A missing file leaves `first` empty, which fails the check below.
    std::getline(in, first);
    EXPECT_NE(first.find("\"event\":\"app_open\""), std::string::npos)
        << "analytics wrote where --set said: " << first;
    std::filesystem::remove(events);
}

TEST(App, UnknownSceneBadFileAndBadArgumentsFailWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    std::string fixtures = std::string(SPRINTWAY_FIXTURES_DIR) + "/assets";
    // Exit code 1 means the run itself failed, on a scene or a sound file; 2 means the command
    // line was refused, including a setting out of range such as -5 where 1 is the least.
    std::vector<Case> cases = {
        {{"--headless", "--scene", "NoSuchScene", "--frames", "1"}, 1, "Scene \"NoSuchScene\" not found"},
        {{"--headless", "--assets", fixtures, "--scene", "Broken", "--frames", "1"},
         1,
         "Broken.json: /objects/0/transform/position: expected an array of 3 numbers"},
        {{"--headless", "--assets", std::string(SPRINTWAY_APP_FIXTURES) + "/assets", "--scene", "Quiet",
          "--frames", "2"},
         1,
         "Broken.sound: /voices/0/volum: expected"},
        {{"--headless", "--frames", "many"}, 2, "--frames needs a whole number"},
        {{"--headless", "--bogus"}, 2, "unknown argument: --bogus"},
        {{"--headless", "--frames", "1", "--set", "web.readTimeoutMs=-5"},
         2,
         "build setting web.readTimeoutMs is -5: expected milliseconds from 1 to 600000"},
        {{"--headless", "--frames", "1", "--set", "web.connectTimeoutMs=0"}, 2, "web.connectTimeoutMs is 0"},
    };
    for (auto& c : cases) {
        GameRun r = RunGame(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        // A part of the text is enough, so paths and prefixes around the message may vary.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(App, TraceWritesTheRunStateOfEveryFrameAndClicksFindTheirObjects) {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-trace-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto trace = dir / "trace.jsonl", script = dir / "input.txt";
    // The temporary stream closes at the end of the statement, so the script is written out before
    // the game starts.
    std::ofstream(script) << "90 click ButtonChangeShop\n";
    GameRun r = RunGame({"--headless", "--scene", "Game_Runner", "--road", "Village", "--frames", "100",
                         "--trace", trace.string(), "--input", script.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 100u);
    // Frames count from 1, so lines[i] is frame i + 1: lines[85] is frame 86, four before the
    // click of frame 90, and lines[99] is frame 100, ten after it.
    EXPECT_EQ(lines[0]["frame"], 1);
    EXPECT_EQ(lines[0]["scene"], "Game_Runner");
    EXPECT_EQ(lines[0]["currentGameMenu"], "shopPlayer");
    EXPECT_EQ(lines[0]["isGameOver"], true);
    EXPECT_EQ(lines[0]["speedMultiplyer"], 1.0);
    EXPECT_EQ(lines[85]["loadPercent"], 100) << "loaded well before the click";
    EXPECT_EQ(lines[85]["character"], "player0");
    EXPECT_EQ(lines[99]["currentGameMenu"], "shopBonus") << "the click reached the shop-switch button";

    std::ofstream(script) << "3 click NoSuchButton\n";
    r = RunGame({"--headless", "--frames", "10", "--input", script.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("frame 3: no UI object \"NoSuchButton\""), std::string::npos) << r.err;
    r = RunGame({"--headless", "--road", "Moon"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--road needs City, Village or Hutor"), std::string::npos) << r.err;
    std::filesystem::remove_all(dir);
}

TEST(App, AStopSignalEndsTheRunCleanlyAtAFrameBoundary) {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-stop-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto trace = dir / "trace.jsonl";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // Lines of the SIGTERM run would otherwise count towards the 600 that the SIGINT run has
        // to reach.
        std::filesystem::remove(trace);
        // Far more frames than the test waits for, so an exit with 0 comes from the signal, not
        // from running out of frames.
        pid_t game = testing_support::StartGameProcess(
            {"--headless", "--bot", "--road", "City", "--frames", "100000000", "--trace", trace.string(),
             "--data-dir", (dir / "data").string()},
            dir / "stderr.txt");
        // kill with -1 would signal every process the user may signal, so the test must stop here
        // if the game did not start.
        ASSERT_GT(game, 0);
        // Well into a run: the bot has pressed through the menus.
        auto frames = [&] {
            // Opens the trace afresh on each call and counts newlines, so a line still being
            // written is not counted.
            std::ifstream in(trace);
            return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
        };
        // Up to 3000 waits of 10 ms, about 30 s; if that passes first, the line count at the end
        // fails.
        for (int i = 0; i < 3000 && frames() < 600; ++i)
            usleep(10000);
        kill(game, sig);
        // A process ended by the signal itself would give 143 for SIGTERM (128 + 15) or 130 for
        // SIGINT (128 + 2).
        EXPECT_EQ(testing_support::WaitGameProcess(game), 0) << "stopped, not killed";
        std::ifstream in(trace);
        long lines = 0;
        // Parsing without exceptions marks broken text as discarded, so a last line cut off in
        // mid-write is caught here.
        for (std::string line; std::getline(in, line); ++lines)
            ASSERT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << "line " << lines;
        EXPECT_GE(lines, 600);
    }
    std::filesystem::remove_all(dir);
}
