// The frame loop of the game in a browser tab: a WebGL2 context on the page's canvas, the page's
// pointer, touch, keys and gamepads into the engine's input, the tab's focus and visibility, the
// canvas following its CSS size, fullscreen, and a hint over a paused game while a phone is held
// upright. The same drawers as the desktop's window draw the frame. The host's main loop calls Frame
// once per displayed frame; the loop must be closed before its engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/frontend/FaceMetrics.h"
#include "platform/frontend/FramePacer.h"
#include "platform/frontend/Graphics.h"
#include "platform/frontend/RenderModelDrawer.h"
#include "platform/frontend/UiModelDrawer.h"
#include "platform/frontend/WindowMetrics.h"
#include "platform/webfront/PageInput.h"

namespace platform {

struct PageOptions {
    std::string canvas = "#canvas";  // the canvas's CSS selector
    long frames = -1;                // -1: until the game quits
    float fixedFrameTime = 0;        // > 0: step by this instead of the measured frame time
    bool fullscreen = false;
    std::filesystem::path font;  // DejaVu Sans, the bold face beside it
    double maxPixels = 0;        // 0: the default cap

    // Before each engine step, with the number of the frame about to run (from 1).
    std::function<void(uint64_t frame)> beforeStep;
    // Drawn over the models.
    std::function<void(Graphics&, const WindowMetrics&)> overlay;
    // The words of the hint over a phone held upright, in the player's language.
    std::function<std::string()> uprightHint;
};

class PageLoop {
  public:
    PageLoop(Engine& engine, PageOptions options);
    ~PageLoop();
    PageLoop(const PageLoop&) = delete;
    PageLoop& operator=(const PageLoop&) = delete;

    bool Open(std::string& error);
    // One frame; false once the loop should end (quit, or the frames asked for are done).
    bool Frame();
    void Close();
    Graphics& GetGraphics() { return graphics_; }

  private:
    void FollowCanvasSize();
    void ApplyFocus();
    void ApplyWindowRequest();
    void ToggleFullscreen();
    void DrawUprightHint(const WindowMetrics& m);
    bool Upright() const;
    static int ContextLost(int type, const void* event, void* self);
    static int ContextRestored(int type, const void* event, void* self);

    Engine& engine_;
    PageOptions options_;
    Graphics graphics_;
    FaceMetrics metrics_{graphics_.GetFont(), &graphics_.GetBoldFont()};
    RenderModelDrawer renderModel_;
    UiModelDrawer uiModel_;
    PageInput input_;
    FramePacer pacer_;
    WindowMetrics window_;
    intptr_t context_ = 0;
    bool metricsInstalled_ = false;
    bool touchScreen_ = false;
    bool contextLost_ = false;
    std::optional<bool> focus_;
    double lastFrameMs_ = 0;
    long frames_ = 0;
};

}  // namespace platform
