// What a recording must hold for its replay to be the same run: the frame time of a paused run as the
// engine stepped it, a replay starting from its own settings whatever the shell says, and a key
// pressed and let go within one frame written as one press and one release.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Sets a variable for the game processes started while it lives.
struct ShellVariable {
    ShellVariable(const char* name, const char* value) : name(name) { setenv(name, value, 1); }
    ~ShellVariable() { unsetenv(name); }
    const char* name;
};

class RecordReplay : public testing_support::GameFolderTest {
  protected:
    RecordReplay() : GameFolderTest("sprintway-recreplay-") {}

    // Records `frames` frames of the game scene played by `script`; the trace's text.
    std::string Record(const std::string& script, int frames, const std::string& name) {
        std::ofstream(Path(name + ".txt")) << script;
        std::string err;
        EXPECT_EQ(Run({"--headless", "--scene", "Game_Runner", "--frames", std::to_string(frames), "--seed",
                       "3", "--input", Path(name + ".txt").string(), "--record", Path(name + ".rec").string(),
                       "--trace", Path(name + ".jsonl").string()},
                      name + "-data", err),
                  0)
            << err;
        return testing_support::ReadFile(Path(name + ".jsonl"));
    }
    std::string Replay(const std::string& name) {
        std::string err;
        EXPECT_EQ(Run({"--replay", Path(name + ".rec").string(), "--trace",
                       Path(name + "-replayed.jsonl").string()},
                      name + "-replay-data", err),
                  0)
            << err;
        return testing_support::ReadFile(Path(name + "-replayed.jsonl"));
    }
};

const std::string kPlay = "120 click ButtonPlay_players\n";

TEST_F(RecordReplay, ARunThatPausesAndResumesReplaysToTheSameTrace) {
    // The pause stops game time; the 3-2-1 before the run goes on counts in real seconds.
    std::string recorded = Record(kPlay + "240 key P\n330 click ButtonResume\n", 700, "pause");
    ASSERT_NE(recorded.find("\"currentGameMenu\":\"game\""), std::string::npos) << "the run started";
    std::string replayed = Replay("pause");
    EXPECT_EQ(Lines(replayed).size(), 700u);
    EXPECT_TRUE(recorded == replayed) << "the two traces differ";
    // Paused frames keep their frame time in the recording.
    int frames = 0, still = 0;
    bool inFrames = false;
    for (const std::string& line : Lines(testing_support::ReadFile(Path("pause.rec")))) {
        if (line == "frames") {
            inFrames = true;
        } else if (inFrames) {
            ++frames;
            still += std::stod(line.substr(0, line.find(' '))) == 0;
        }
    }
    EXPECT_EQ(frames, 700);
    EXPECT_EQ(still, 0) << "no frame was recorded with a stopped clock";
}

// Leaving the window pauses a run; a recording that says so pauses its replay on the same frame.
TEST_F(RecordReplay, TheWindowLosingFocusPausesTheReplayOnThatFrame) {
    std::string recorded = Record(kPlay, 400, "focus");
    std::vector<std::string> lines = Lines(testing_support::ReadFile(Path("focus.rec")));
    const size_t first = size_t(std::find(lines.begin(), lines.end(), "frames") - lines.begin()) + 1;
    std::string edited;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (line == "check fnv1a-32") continue;  // edited by hand: no checksums
        if (i >= first) line.resize(line.rfind(" #"));
        if (i == first + 249) line += " f 0";
        edited += line + '\n';
    }
    std::ofstream(Path("focus.rec")) << edited;
    std::vector<std::string> was = Lines(recorded), now = Lines(Replay("focus"));
    ASSERT_EQ(now.size(), 400u);
    EXPECT_TRUE(std::equal(was.begin(), was.begin() + 249, now.begin())) << "the same run up to there";
    auto score = [](const std::string& line) { return line.substr(line.find("\"score\":")).substr(0, 16); };
    EXPECT_NE(score(was[260]), score(was[399])) << "the recorded run went on";
    EXPECT_EQ(score(now[260]), score(now[399])) << "the replay paused where the focus went";
}

TEST_F(RecordReplay, AReplayIgnoresTheShellsSettingOverrides) {
    // X pays 27587 coins when the debug keys are on; the recorded run had them off.
    const std::string script = kPlay + "200 key X\n";
    {
        ShellVariable keys("SPRINTWAY_DEBUG_KEYS", "true");
        std::string withKeys = Record(script, 260, "keys");
        ASSERT_NE(withKeys.find("\"money\":27587"), std::string::npos) << "the override reaches the game";
    }
    std::string recorded = Record(script, 260, "plain");
    ASSERT_EQ(recorded.find("\"money\":27587"), std::string::npos);
    ShellVariable keys("SPRINTWAY_DEBUG_KEYS", "true");
    std::string replayed = Replay("plain");
    EXPECT_EQ(replayed.find("\"money\":27587"), std::string::npos)
        << "the shell's override reached the replay";
    EXPECT_TRUE(recorded == replayed) << "the two traces differ";
}

TEST_F(RecordReplay, AOneFrameKeyPressIsOnePressAndOneRelease) {
    std::string recorded = Record(kPlay + "200 key Left\n", 260, "tap");
    std::vector<std::string> lines = Lines(testing_support::ReadFile(Path("tap.rec")));
    int presses = 0, releases = 0;
    std::string frameOfTap;
    for (const std::string& line : lines) {
        size_t kd = line.find(" kd Left"), ku = line.find(" ku Left");
        presses += kd != std::string::npos;
        releases += ku != std::string::npos;
        if (kd != std::string::npos) {
            frameOfTap = line;
            EXPECT_LT(kd, ku) << "pressed, then let go, in its frame: " << line;
            EXPECT_EQ(line.find(" kd Left", kd + 1), std::string::npos) << line;
            EXPECT_EQ(line.find(" ku Left", ku + 1), std::string::npos) << line;
        }
    }
    EXPECT_EQ(presses, 1) << frameOfTap;
    EXPECT_EQ(releases, 1) << frameOfTap;
    EXPECT_TRUE(recorded == Replay("tap")) << "the two traces differ";
}

}  // namespace
