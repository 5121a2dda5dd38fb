// One JSON line per frame of the run state, for tests, bots and replays to compare runs by. Floats are
// written in their shortest exact form, so 3.0999992 reads 3.0999992.
#pragma once

#include <cstdio>
#include <string>

class RunTrace {
  public:
    RunTrace() = default;
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    // The state after the frame just stepped; nothing when not open. A line that did not reach the
    // file (a full disk) sets Error and ends the writing: a trace with a hole would mislead.
    void Write();
    // Empty while every line was written.
    const std::string& Error() const { return error_; }
    // The line Write would write.
    static std::string Line();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};
