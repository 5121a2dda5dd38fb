// Runs the game: options, data folder, stored values, the engine and its frame loop.
#pragma once

namespace sprintway {

int RunApp(int argc, char** argv);

}  // namespace sprintway
