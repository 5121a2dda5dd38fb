// Runs the game's executable as a child process, for the tests of its command line.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs the game with `args` (the program name is added), stdout dropped and stderr written to
// `errFile`; the exit code, or 128 + the signal that ended it, or -1 when it could not start.
int RunGameProcess(std::vector<std::string> args, const std::filesystem::path& errFile);
// The same in two steps, for a test that signals the game meanwhile: the child's id (-1 when it could
// not start), then its exit code as above.
pid_t StartGameProcess(std::vector<std::string> args, const std::filesystem::path& errFile);
int WaitGameProcess(pid_t pid);

}  // namespace testing_support
