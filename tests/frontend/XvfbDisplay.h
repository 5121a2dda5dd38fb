// A private X server for the window tests and benchmarks: Xvfb on a display number it picks itself,
// started on first use and stopped by Stop (or when the process dies). Also selects Mesa's software
// renderer and the silent sound driver, so every machine draws the same pixels.
#pragma once

#include <sys/types.h>
#include <string>

namespace frontend_test {

class XvfbDisplay {
  public:
    // Starts it once per process; later calls report the same outcome.
    static XvfbDisplay& Shared();
    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }
    void Stop();

  private:
    void Start();
    pid_t pid_ = 0;
    bool ready_ = false;
    std::string problem_;
};

}  // namespace frontend_test
