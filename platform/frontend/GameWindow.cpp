/*
 * Opening runs a fixed chain of SDL video, window, GL context and entry points, in which each step
 * needs the one before it. A failed step writes its reason to `error`, undoes what was already
 * started and returns false. Closing takes the same chain down in reverse and copes with a
 * half-open state, so both the failure paths and the destructor use it. The size, focus and
 * fullscreen methods check for a window first and do nothing or return defaults without one.
 */
#include "platform/frontend/GameWindow.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace platform {

GameWindow::~GameWindow() {
    Close();
}

bool GameWindow::Open(const WindowSettings& s, std::string& error) {
    // Drops a window left from an earlier call, so opening twice does not leak the first one.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("cannot start SDL video: {} (is a display available? DISPLAY={})", SDL_GetError(),
                            SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "unset");
        return false;
    }
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, flags);
    if (!window_) {
        error = fmt::format("cannot open a {}x{} OpenGL window: {}", s.width, s.height, SDL_GetError());
        Close();
        return false;
    }
    fullscreen_ = s.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The SDL error is put into the text before Close(), whose own SDL calls could replace it.
        error = fmt::format(
            "cannot create an OpenGL 3.3 core context: {}. The graphics driver may be too old; "
            "LIBGL_ALWAYS_SOFTWARE=1 selects Mesa's software renderer",
            SDL_GetError());
        Close();
        return false;
    }
    // The loader needs a current context, which SDL_GL_CreateContext has just made; 0 means it
    // found nothing usable.
    int version = gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress));
    if (version == 0) {
        error = "the OpenGL context gives no usable entry points";
        Close();
        return false;
    }
    // Major and minor join into one number for comparing: 3.2 gives 32 and is refused, 4.1 gives
    // 41 and passes.
    if (GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version) < 33) {
        error = fmt::format("OpenGL {}.{} is too old: 3.3 is needed", GLAD_VERSION_MAJOR(version),
                            GLAD_VERSION_MINOR(version));
        Close();
        return false;
    }
    // Missing vsync is not fatal, and it is logged only when it was asked for.
    if (SDL_GL_SetSwapInterval(s.vsync ? 1 : 0) != 0 && s.vsync)
        Log::Warning("vsync is not available: {}", SDL_GetError());
    return true;
}

// The context goes before its window and the subsystem last. Each handle is cleared once freed, so
// a second call does nothing.
void GameWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

void GameWindow::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    // Changed only after SDL has agreed, so a failed switch leaves Fullscreen() reporting the mode
    // still in use.
    fullscreen_ = fullscreen;
}

void GameWindow::SetSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    if (!fullscreen_) {
        // A negative index means SDL could not tell the display; the window is then centred on
        // display 0.
        int display = SDL_GetWindowDisplayIndex(window_);
        SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display)),
                              int(SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display)));
    }
}

bool GameWindow::HasFocus() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
}

WindowMetrics GameWindow::Metrics() const {
    WindowMetrics m;
    if (!window_) return m;
    // Window size and pixel size differ on high-DPI displays: at a scale of 2, a 1280x720 window
    // has 2560x1440 pixels to draw.
    SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(window_, &m.pixelWidth, &m.pixelHeight);
    return m;
}

std::string GameWindow::Renderer() const {
    if (!context_) return {};
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? reinterpret_cast<const char*>(s) : "?";
    };
    return fmt::format("{} ({})", text(GL_RENDERER), text(GL_VERSION));
}

}  // namespace platform
