// How the window front end runs: window size, fullscreen, how many frames, where the final screenshot
// goes, and hooks for scripted input and for drawing of one's own (tests, overlays).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/frontend/EventTranslator.h"

namespace platform {

class Graphics;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    long frames = -1;          // -1: until the game or the player quits
    std::string screenshot;    // after the last frame, write it here as PNG and exit
    float fixedFrameTime = 0;  // > 0: step the engine by this instead of the real frame time
    std::string title = "Sprintway";
    std::filesystem::path font;  // empty: DejaVu Sans from the assets or the build
    bool audio = true;

    // Before each engine step, with the number of the frame about to run (from 1): scripted input.
    std::function<void(uint64_t frame)> beforeStep;
    // Replaces drawing the engine's models, e.g. a test drawing with the layers directly.
    std::function<void(Graphics&, const WindowMetrics&)> draw;
    // Drawn over everything, after the models.
    std::function<void(Graphics&, const WindowMetrics&)> overlay;
};

// Where the time of the frames went; `drawCpu` is this thread's CPU time in drawing, `swap` the wall
// time waiting for the finished frame to be shown.
struct WindowStats {
    long frames = 0;
    double seconds = 0;
    double step = 0, drawCpu = 0, swap = 0;
};

}  // namespace platform
