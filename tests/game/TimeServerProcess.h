// The real server-time server as a child process on a free loopback port, answering one fixed time:
// how the task tests choose the server day of a launch.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class TimeServerProcess {
  public:
    // `fixedTime` as the server takes it: "yyyy-MM-ddTHH:mm:ss".
    explicit TimeServerProcess(const std::string& fixedTime);
    ~TimeServerProcess();
    TimeServerProcess(const TimeServerProcess&) = delete;
    TimeServerProcess& operator=(const TimeServerProcess&) = delete;

    bool Listening() const { return port_ > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

// Noon of that day of the year, in the server's time option format.
std::string NoonOfDay(int year, int dayOfYear);

}  // namespace testing_support
