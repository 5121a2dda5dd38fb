// The frame loop of a windowed run: SDL events into the engine's input, focus and screen size, one
// engine step per displayed frame (the engine keeps its fixed physics step by itself), drawing,
// screenshots, and the buffer swap. RunWindow runs it to the end; tests and benchmarks drive it frame
// by frame. The loop must be closed (or destroyed) before its engine.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/frontend/EventTranslator.h"
#include "platform/frontend/FaceMetrics.h"
#include "platform/frontend/FramePacer.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/Graphics.h"
#include "platform/frontend/RenderModelDrawer.h"
#include "platform/frontend/UiModelDrawer.h"
#include "platform/frontend/WindowOptions.h"

namespace platform {

class SoundOutput;

class WindowLoop {
  public:
    WindowLoop(Engine& engine, WindowOptions options);
    ~WindowLoop();

    bool Open(std::string& error);
    // One frame; false once the loop should end (quit, or the frames asked for are done).
    bool Frame();
    void Close();

    // Replaces the drawing of the engine's models; null goes back to them.
    void SetDraw(std::function<void(Graphics&, const WindowMetrics&)> draw) {
        options_.draw = std::move(draw);
    }
    // Saves the frame being drawn once it is complete (what F12 does).
    void RequestScreenshot(std::filesystem::path file) { pendingShot_ = std::move(file); }
    Graphics& GetGraphics() { return graphics_; }
    // Whether sound goes to a device (false: the engine keeps its silent mixer).
    bool HasSound() const { return soundAttached_; }
    GameWindow& GetWindow() { return window_; }
    const WindowStats& Stats() const { return stats_; }
    // The exit code for RunWindow: 0, or 1 after a failure (a screenshot that could not be written).
    int ExitCode() const { return exitCode_; }

  private:
    void PumpEvents(bool& quit);
    void Draw(const WindowMetrics& m);
    void SendFocus(bool focused);
    void ApplyWindowRequest();

    Engine& engine_;
    WindowOptions options_;
    GameWindow window_;
    Graphics graphics_;
    FaceMetrics metrics_{graphics_.GetFont(), &graphics_.GetBoldFont()};
    RenderModelDrawer renderModel_;
    UiModelDrawer uiModel_;
    std::unique_ptr<SoundOutput> sound_;
    bool soundAttached_ = false;
    bool metricsInstalled_ = false;
    EventTranslator events_;
    FramePacer pacer_;
    std::optional<std::filesystem::path> pendingShot_;
    std::optional<bool> focus_;
    uint64_t lastCounter_ = 0;
    long frames_ = 0;
    int exitCode_ = 0;
    WindowStats stats_;
};

// Opens the window and runs frames until the game quits, the window closes or `options.frames` ran;
// 0 on a normal end, 1 when the window could not open.
int RunWindow(Engine& engine, const WindowOptions& options);

}  // namespace platform
