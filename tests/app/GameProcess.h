// Runs the game's executable as a child process, for the tests of its command line.
#pragma once

#include <gtest/gtest.h>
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

// A file's bytes, or nothing when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// A folder of its own for each test, removed at the end, and the game run with data folders in it.
class GameFolderTest : public ::testing::Test {
  protected:
    explicit GameFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    // Runs the game with the data folder `dataDir` of this test's folder; the exit code, stderr in `err`.
    int Run(std::vector<std::string> args, const std::string& dataDir, std::string& err);

    std::filesystem::path dir_;

  private:
    std::string prefix_;
};

}  // namespace testing_support
