// Command-line options of the game's executable.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sprintway {

struct Options {
    bool headless = false;
    std::string scene = "Preload";
    long frames = -1;  // -1: until the game quits
    float dt = 1.0f / 60;
    uint64_t seed = 1;
    std::string dataDir;
    std::string assets;
    std::string inputScript;
    std::string screenshot;
    std::string road;   // --road City|Village|Hutor: the road type of a run that starts in the game scene
    std::string trace;  // --trace FILE: one JSON line of run state per frame
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool windowGiven = false;  // --width, --height or --fullscreen: the player's stored window mode waits
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    std::string record;  // --record FILE: each frame's time and input, with what the run started from
    std::string replay;  // --replay FILE: plays a recording back headless
    bool bot = false;    // --bot: the autoplayer plays
    bool help = false;
};

// False with `error` set when an argument is not understood.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* Usage();

}  // namespace sprintway
