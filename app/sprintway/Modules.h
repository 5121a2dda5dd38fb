// What the executable links besides the core: the platform modules' types, the game's behaviours and
// start-up hooks, the build settings and, when built, the window front end.
#pragma once

#include <memory>
#include <string>

#include "app/sprintway/Options.h"
#include "game/debug/RunTrace.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

namespace sprintway {

void RegisterModules();
bool ApplySettings(const Options& options, std::string& error);
bool HasWindowFrontEnd();

// A windowed run, one displayed frame at a time.
class WindowRun {
  public:
    virtual ~WindowRun() = default;
    // False once the run should end (quit, or the frames asked for are done).
    virtual bool Frame() = 0;
    // Closes the window; the run's exit code.
    virtual int Close() = 0;
};

// The page pushes every frame's trace line to the page's own list, for its tests (the page's build).
void SendTraceToPage(bool on);

// Opens the window front end for a run; null, with the reason logged, when it cannot.
std::unique_ptr<WindowRun> OpenWindow(platform::Engine& engine, const Options& options,
                                      platform::InputScript& script, RunTrace& trace);

}  // namespace sprintway
