// Has the sound pool preload its clips after the first scene of the program has loaded.
#pragma once

namespace Qesk {

// Registers the start-up step once per process; later calls do nothing.
void RegisterAudioPreload();

}  // namespace Qesk
