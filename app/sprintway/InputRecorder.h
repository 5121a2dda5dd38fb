// Records a run as it plays, windowed or headless: at the start of each frame, once that frame's input
// is applied, it writes the frame time and the input changes a replay must queue to see the same
// frame. It reads what the frame sees, not where it came from, so the window, an input script and the
// bot are all caught alike; the answers of the run's web requests go on the line of the frame whose
// hand-off delivered them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/sprintway/RunRecording.h"
#include "platform/core/EngineSystem.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

namespace platform {
class Engine;
}

namespace sprintway {

class InputRecorder : public platform::EngineSystem {
  public:
    explicit InputRecorder(platform::Engine& engine) : engine_(engine) {}
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Writes the header; false with `error` set when the file cannot be written.
    bool Open(const std::string& path, const RunRecording& start, std::string& error);
    void FrameBegin() override;
    // Empty while every frame reached the file; once one did not, nothing more is written.
    const std::string& Error() const { return error_; }

    // The input changes of this frame against the state of the one before (kept in `this`).
    RunRecording::Frame Capture(float dt);

  private:
    platform::Engine& engine_;
    std::FILE* file_ = nullptr;
    uint32_t sum_ = RunRecording::kChecksumStart;
    bool focused_ = true;  // as the engine starts
    // The network's answers handed over since the last frame line.
    std::vector<RunRecording::Event> answers_;
    // The local clock as the frame before read it.
    std::vector<RunRecording::Event> clockReads_;
    double lastRealTime_ = 0;
    glm::vec2 pointer_{0};
    glm::vec2 stick_{0};
    int width_ = 0, height_ = 0;
    std::string path_;
    std::string error_;
    bool Put(const std::string& text);
};

}  // namespace sprintway
