// What the executable links besides the core: the platform modules' types, the game's behaviours and
// start-up hooks, the build settings and, when built, the window front end.
#pragma once

#include <string>

#include "app/sprintway/Options.h"
#include "game/debug/RunTrace.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

namespace sprintway {

void RegisterModules();
bool ApplySettings(const Options& options, std::string& error);
bool HasWindowFrontEnd();
int RunWindow(platform::Engine& engine, const Options& options, platform::InputScript& script,
              RunTrace& trace);

}  // namespace sprintway
