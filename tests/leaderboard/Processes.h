// The leaderboard's executables started as child processes for the tests, their output kept in a
// file, waited for with a limit and killed if still running when the test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace leaderboard_test {

class Child {
  public:
    // `extraEnv` entries ("NAME=value") are added to this process's environment.
    Child(std::vector<std::string> args, const std::string& outputFile,
          std::vector<std::string> extraEnv = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit code, or -1 if it did not exit in time, 128 + N for signal N.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(120));
    void Kill(int signal);
    std::string Output() const;

  private:
    pid_t pid_ = -1;
    std::string outputFile_;
};

}  // namespace leaderboard_test
