/*
 * Runs the server as a child process with its standard output on a pipe, reads the first output
 * line to learn the port, and ends the child in the destructor. If the pipe or the spawn fails,
 * port_ stays 0 and Listening() reports false. NoonOfDay builds a time string the constructor
 * takes.
 */
#include "tests/game/TimeServerProcess.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/core/DateTime.h"

extern char** environ;

namespace testing_support {

TimeServerProcess::TimeServerProcess(const std::string& fixedTime) {
    std::vector<std::string> args = {SERVERTIME_EXECUTABLE, "--port", "0", "--fixed-time", fixedTime};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard output loses close-on-exec, so the child keeps it while both
    // original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    output_ = fds[0];
    // The server says "listening on 127.0.0.1:PORT" once it accepts connections.
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
        pollfd ready{output_, POLLIN, 0};
        // A silent child costs 50 ms a turn, then the deadline is looked at again.
        if (::poll(&ready, 1, 50) <= 0) continue;
        char c = 0;
        if (::read(output_, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
}

TimeServerProcess::~TimeServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
}

std::string NoonOfDay(int year, int dayOfYear) {
    // Day 1 is January 1; day 60 of a common year is March 1.
    platform::DateTime day =
        platform::DateTime(year, 1, 1, 12).AddSeconds(int64_t(dayOfYear - 1) * 24 * 60 * 60);
    return fmt::format("{:04}-{:02}-{:02}T12:00:00", day.Year(), day.Month(), day.Day());
}

}  // namespace testing_support
