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

TEST(App, TheTerminalsCopyOfTheLogHasNoRichTextTags) {
    auto script =
        std::filesystem::temp_directory_path() / ("sprintway-play-" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "120 click ButtonPlay_players\n";
    GameRun r =
        RunGame({"--headless", "--scene", "Game_Runner", "--frames", "130", "--input", script.string()});
    std::filesystem::remove(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("[info] ANALYTICS ANAL->TapToPlayButton\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("<color="), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("</color>"), std::string::npos) << r.err;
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
    std::ofstream(script) << "120 click ButtonChangeShop\n";
    GameRun r = RunGame({"--headless", "--scene", "Game_Runner", "--road", "Village", "--frames", "130",
                         "--trace", trace.string(), "--input", script.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 130u);
    EXPECT_EQ(lines[0]["frame"], 1);
    EXPECT_EQ(lines[0]["scene"], "Game_Runner");
    EXPECT_EQ(lines[0]["currentGameMenu"], "shopPlayer");
    EXPECT_EQ(lines[0]["isGameOver"], true);
    EXPECT_EQ(lines[0]["speedMultiplyer"], 1.0);
    EXPECT_EQ(lines[85]["loadPercent"], 100) << "loaded well before the click";
    EXPECT_EQ(lines[85]["character"], "player0");
    EXPECT_EQ(lines[129]["currentGameMenu"], "shopBonus") << "the click reached the shop-switch button";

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
        std::filesystem::remove(trace);
        pid_t game = testing_support::StartGameProcess(
            {"--headless", "--bot", "--road", "City", "--frames", "100000000", "--trace", trace.string(),
             "--data-dir", (dir / "data").string()},
            dir / "stderr.txt");
        ASSERT_GT(game, 0);
        // Well into a run: the bot has pressed through the menus.
        auto frames = [&] {
            std::ifstream in(trace);
            return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
        };
        for (int i = 0; i < 3000 && frames() < 600; ++i)
            usleep(10000);
        kill(game, sig);
        EXPECT_EQ(testing_support::WaitGameProcess(game), 128 + sig) << "told apart from a finished run";
        std::ifstream err(dir / "stderr.txt");
        std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("stopped by signal " + std::to_string(sig)), std::string::npos)
            << "stopped, not killed: " << text;
        std::ifstream in(trace);
        long lines = 0;
        for (std::string line; std::getline(in, line); ++lines)
            ASSERT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << "line " << lines;
        EXPECT_GE(lines, 600);
    }
    std::filesystem::remove_all(dir);
}

// A load of many objects in one go (98,000, under the cap) gives up at the signal instead of
// finishing first.
TEST(App, AStopSignalDuringALongLoadCutsTheLoadShort) {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-stopload-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets" / "scenes");
    std::filesystem::create_directories(dir / "assets" / "resources");
    {
        std::ofstream scene(dir / "assets" / "scenes" / "Big.json");
        scene << R"({"objects": [)";
        for (int i = 0; i < 49000; ++i)
            scene << (i ? "," : "") << R"({"name": "o", "children": [{"name": "c"}]})";
        scene << "]}";
    }
    pid_t game =
        testing_support::StartGameProcess({"--headless", "--assets", (dir / "assets").string(), "--scene",
                                           "Big", "--frames", "1", "--data-dir", (dir / "data").string()},
                                          dir / "stderr.txt");
    ASSERT_GT(game, 0);
    // The store is opened just before the first scene is built.
    for (int i = 0; i < 3000 && !std::filesystem::exists(dir / "data" / "stored-values.db"); ++i)
        usleep(1000);
    kill(game, SIGTERM);
    EXPECT_EQ(testing_support::WaitGameProcess(game), 128 + SIGTERM);
    std::ifstream err(dir / "stderr.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Big.json: /objects/"), std::string::npos) << text;
    EXPECT_NE(text.find("expected the load to finish (the run was stopped)"), std::string::npos) << text;
    EXPECT_NE(text.find("stopped by signal 15"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

// A trace or recording that cannot be written fails the run rather than leaving an empty file.
TEST(App, ATraceOrRecordingThatCannotBeWrittenFailsTheRun) {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-unwritable-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* option : {"--trace", "--record"})
        for (std::string target : {std::string("/dev/full"), dir.string()}) {
            SCOPED_TRACE(std::string(option) + " " + target);
            GameRun r = RunGame({"--headless", "--scene", "Game_Runner", "--frames", "30", option, target});
            EXPECT_NE(r.code, 0);
            EXPECT_NE(r.err.find(target + ": cannot be written"), std::string::npos) << r.err;
        }
    std::filesystem::remove_all(dir);
}

TEST(App, HelpExplainsEachOptionAndAnEmptyFolderIsRefused) {
    // A bad argument prints the help after its reason.
    GameRun r = RunGame({"--bogus"});
    EXPECT_EQ(r.code, 2);
    for (const char* option : {"--headless", "--scene", "--road", "--frames", "--dt", "--seed", "--data-dir",
                               "--assets", "--input", "--set", "--width", "--fullscreen", "--screenshot",
                               "--trace", "--bot", "--record", "--replay", "--help"}) {
        size_t at = r.err.find(std::string(option) + " ");
        ASSERT_NE(at, std::string::npos) << option << "\n" << r.err;
        std::string line = r.err.substr(at, r.err.find('\n', at) - at);
        EXPECT_GT(line.size(), 30u) << "a line that says what it does: " << line;
    }
    for (const char* empty : {"--data-dir", "--assets"}) {
        GameRun e = RunGame({"--headless", "--frames", "1", empty, ""});
        EXPECT_EQ(e.code, 2) << empty;
        EXPECT_NE(e.err.find(std::string(empty) + " needs a folder"), std::string::npos) << e.err;
    }
}
