// Where the game's data files are: the folder given on the command line, else the installed copy
// beside the executable (<prefix>/bin/../share/sprintway), else the source tree it was built from.
#pragma once

#include <filesystem>
#include <string>

namespace sprintway {

std::filesystem::path FindAssets(const std::string& given);

// The folder of the running executable; empty when the system cannot say.
std::filesystem::path ExecutableFolder();

}  // namespace sprintway
