// A run's recording: what it started from (seed, scene, road, screen, settings, the stored values
// that shape a run) and, frame by frame, the frame time, the input that frame saw and the answers
// the network gave the game. Text, one frame a line, so a killed run keeps every frame written before
// it died and a diff shows where two recordings part. Each frame line ends in a running checksum of
// everything before it, so a change anywhere is caught at the next frame line, and any prefix that
// ends on a whole line still checks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/StoredValue.h"

namespace sprintway {

struct RunRecording {
    // One input change as the frame loop applies it: "d x y" pointer down, "u x y" up, "m x y" move,
    // "kd Name"/"ku Name" a key, "pd Button"/"pu Button" a d-pad button, "ax Axis value" the stick,
    // "s W H" the screen size, "w N STATUS ERROR BODY" the answer to the run's web request N as the
    // frame loop received it (error and body escaped, "-" when empty), "c SECONDS" a reading of the
    // local clock during the frame before (seconds since 1 January of year 1), "f 0"/"f 1" the window
    // lost or gained the focus before this frame.
    struct Event {
        std::string kind;
        std::string a, b, c, d;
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
    // The stored values the run started from, those that change a run only; a replay starts from them.
    std::vector<std::pair<std::string, platform::StoredValue>> stored;
    // Every frame line carries its checksum (recordings of older builds have none).
    bool checked = false;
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
    // Whether a stored value changes what happens in a run (coins, upgrades, the runner, task days,
    // key bindings). Volumes and the window are the player's machine's, not the run's.
    static bool StoredKeyChangesTheRun(const std::string& key);
    // Drops the settings, environment and stored lines a replay does not apply; returns them as written.
    std::vector<std::string> DropWhatDoesNotChangeTheRun();
    // The header, which starts the checksum; frames follow with FrameLine.
    std::string Header() const;
    static std::string FrameLine(const Frame& frame);
    // The same with the checksum, which runs on in `sum` (begun by Checksum over the header).
    static std::string FrameLine(const Frame& frame, uint32_t& sum);
    static uint32_t Checksum(uint32_t sum, std::string_view text);
    static constexpr uint32_t kChecksumStart = 2166136261u;
    // Queues a frame's input for the next step, and hands the network's answers over.
    static void Queue(const Frame& frame);
    // The escaping of a web answer's texts: no spaces or line breaks, "-" for nothing.
    static std::string Escape(std::string_view text);
    static bool Unescape(std::string_view text, std::string& out);
};

}  // namespace sprintway
