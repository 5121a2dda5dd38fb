// The desktop window with its OpenGL context: opening with clear reasons when it cannot, vsync,
// fullscreen toggling, and the sizes the input and the drawing need.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/frontend/EventTranslator.h"
#include "platform/frontend/Gl.h"

namespace platform {

struct WindowSettings {
    std::string title = "Sprintway";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts SDL video, opens the window, makes an OpenGL 3.3 core context current and loads the GL
    // entry points. False with `error` saying which step failed and why.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    void Swap() { SDL_GL_SwapWindow(window_); }
    void SetFullscreen(bool fullscreen);
    // The windowed size, kept on the same display; a fullscreen window takes it when it leaves.
    void SetSize(int width, int height);
    bool Fullscreen() const { return fullscreen_; }
    bool HasFocus() const;
    bool Minimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }
    WindowMetrics Metrics() const;
    GlFlavour Flavour() const { return GlFlavour::Core33; }
    // The GL driver's own description, for the log.
    std::string Renderer() const;
    SDL_Window* Handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
};

}  // namespace platform
