// A run's recording: what it started from (seed, scene, road, screen, settings) and, frame by frame,
// the frame time and the input that frame saw. Text, one frame a line, so a killed run keeps every
// frame written before it died and a diff shows where two recordings part.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace sprintway {

struct RunRecording {
    // One input change as the frame loop applies it: "d x y" pointer down, "u x y" up, "m x y" move,
    // "kd Name"/"ku Name" a key, "pd Button"/"pu Button" a d-pad button, "ax Axis value" the stick,
    // "s W H" the screen size.
    struct Event {
        std::string kind;
        std::string a, b;
    };
    struct Frame {
        float dt = 0;
        std::vector<Event> events;
    };

    uint64_t seed = 1;
    std::string scene;
    std::string road;
    int width = 0, height = 0;
    // The bot steers by calling on the runner, not through input: a replay runs it again.
    bool bot = false;
    std::vector<std::pair<std::string, std::string>> settings;     // --set, in order
    std::vector<std::pair<std::string, std::string>> environment;  // SPRINTWAY_* at the start
    std::vector<Frame> frames;
    // What Load let pass but a replay should say: a last line cut short is left out.
    std::vector<std::string> warnings;
    int sceneLine = 0;  // where the scene was named, for an error about it

    // False with `error` naming the file and line.
    bool Load(const std::string& path, std::string& error);
    // Whether a build setting changes what happens in a run (the simulated ad network, what the
    // simulated device reports, the debug keys). A replay applies only these from its recording:
    // never a path, an address, a file or another environment variable, since recordings are shared.
    static bool ChangesTheRun(const std::string& key);
    // Whether an environment variable overrides such a setting.
    static bool SetsARunSetting(const std::string& variable);
    // Drops the settings and environment lines a replay does not apply; returns them as written.
    std::vector<std::string> DropWhatDoesNotChangeTheRun();
    // The header; frames follow with WriteFrame.
    std::string Header() const;
    static std::string FrameLine(const Frame& frame);
    // Queues a frame's input for the next step.
    static void Queue(const Frame& frame);
};

}  // namespace sprintway
