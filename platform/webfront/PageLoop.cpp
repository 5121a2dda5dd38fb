#include "platform/webfront/PageLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/webfront/CanvasSize.h"

namespace platform {
namespace {

// Long enough that a capture is not held up by drawing, short enough that the page still answers.
constexpr double kCaptureStepMilliseconds = 12;

// clang-format off
EM_JS(void, sprintway_page_paused, (int paused), {
    if (typeof window === "object" && window.sprintway) window.sprintway.paused = !!paused;
});
EM_JS(void, sprintway_page_frame, (double frame), {
    if (typeof window === "object" && window.sprintway) window.sprintway.frame = frame;
});
// A phone or tablet: a narrow desktop window is no reason to ask for a turn.
EM_JS(int, sprintway_page_has_touch, (), {
    return typeof navigator === "object" && navigator.maxTouchPoints > 0 ? 1 : 0;
});
// clang-format on

EM_BOOL FullscreenChanged(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    // Left by the browser's own Escape as well: the settings' switch follows either way.
    if (Device::windowModeChanged) Device::windowModeChanged({bool(e->isFullscreen), 0, 0});
    return EM_FALSE;
}

bool IsFullscreen() {
    EmscriptenFullscreenChangeEvent state{};
    return emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen;
}

}  // namespace

PageLoop::PageLoop(Engine& engine, PageOptions options) : engine_(engine), options_(std::move(options)) {}

PageLoop::~PageLoop() {
    Close();
}

bool PageLoop::Open(std::string& error) {
    std::filesystem::path font = options_.font;
    if (font.empty()) font = engine_.Config().assets / "fonts" / "DejaVuSans.ttf";
    if (!graphics_.LoadFont(font, error)) return false;

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.antialias = EM_TRUE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options_.canvas.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser gives the page no WebGL2";
        return false;
    }
    context_ = intptr_t(context);
    emscripten_webgl_make_context_current(context);
    FollowCanvasSize();
    if (!graphics_.Create(GlFlavour::Es30, error)) {
        graphics_.Release();
        emscripten_webgl_destroy_context(context);
        context_ = 0;
        return false;
    }
    Log::Info("page canvas {}x{} pixels, WebGL2", window_.pixelWidth, window_.pixelHeight);
    FontMetrics::SetCurrent(&metrics_);
    metricsInstalled_ = true;

    touchScreen_ = sprintway_page_has_touch() != 0;
    emscripten_set_webglcontextlost_callback(options_.canvas.c_str(), this, EM_FALSE, ContextLost);
    emscripten_set_webglcontextrestored_callback(options_.canvas.c_str(), this, EM_FALSE, ContextRestored);
    input_.onToggleFullscreen = [this] { ToggleFullscreen(); };
    input_.Start(options_.canvas);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             FullscreenChanged);
    // A page cannot start in fullscreen: it takes the player's first key or click.
    if (options_.fullscreen) emscripten_request_fullscreen(options_.canvas.c_str(), EM_TRUE);
    ApplyFocus();
    lastFrameMs_ = emscripten_get_now();
    return true;
}

void PageLoop::Close() {
    input_.Stop();
    input_.onToggleFullscreen = nullptr;
    if (metricsInstalled_) FontMetrics::SetCurrent(nullptr);
    metricsInstalled_ = false;
    if (context_ != 0) {
        emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                                 nullptr);
        emscripten_set_webglcontextlost_callback(options_.canvas.c_str(), nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback(options_.canvas.c_str(), nullptr, EM_FALSE, nullptr);
        graphics_.Release();  // deleting on a lost context does nothing, and it must happen while current
        emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
        context_ = 0;
    }
}

void PageLoop::FollowCanvasSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    CanvasPixels pixels = CanvasPixelsFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(),
                                          options_.maxPixels > 0 ? options_.maxPixels : kMaxCanvasPixels);
    WindowMetrics m;
    m.windowWidth = std::max(1, int(cssWidth + 0.5));
    m.windowHeight = std::max(1, int(cssHeight + 0.5));
    m.pixelWidth = pixels.width;
    m.pixelHeight = pixels.height;
    if (m.pixelWidth != window_.pixelWidth || m.pixelHeight != window_.pixelHeight) {
        emscripten_set_canvas_element_size(options_.canvas.c_str(), m.pixelWidth, m.pixelHeight);
        Device::SetScreenSize(m.pixelWidth, m.pixelHeight);
    }
    window_ = m;
    input_.SetMetrics(m);
}

void PageLoop::ApplyFocus() {
    // A phone held upright shows the hint over a held run, as a tab in the background holds it.
    bool focused = input_.Focused() && !Upright();
    if (focus_ == focused) return;
    focus_ = focused;
    engine_.SetFocus(focused);
    sprintway_page_paused(!focused);
}

bool PageLoop::Upright() const {
    return touchScreen_ && window_.windowHeight > window_.windowWidth;
}

// The browser may take the context away (a phone's GPU reset, too many tabs); every GL object is made
// again once it gives it back.
EM_BOOL PageLoop::ContextLost(int, const void*, void* self) {
    static_cast<PageLoop*>(self)->contextLost_ = true;
    return EM_TRUE;
}

EM_BOOL PageLoop::ContextRestored(int, const void*, void* self) {
    PageLoop& loop = *static_cast<PageLoop*>(self);
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(loop.context_));
    std::string error;
    if (loop.graphics_.RecreateAll(true, error))
        loop.contextLost_ = false;
    else
        Log::Error("the page's drawing could not be made again: {}", error);
    return EM_TRUE;
}

void PageLoop::ToggleFullscreen() {
    if (IsFullscreen())
        emscripten_exit_fullscreen();
    else
        emscripten_request_fullscreen(options_.canvas.c_str(), EM_TRUE);
}

void PageLoop::ApplyWindowRequest() {
    std::optional<WindowMode> mode = Device::TakeWindowModeRequest();
    if (!mode) return;
    // The page's size is the tab's; only fullscreen is the game's to change. A request made outside
    // an event waits for the player's next key or click, as browsers ask.
    if (mode->fullscreen == IsFullscreen()) return;
    if (mode->fullscreen)
        emscripten_request_fullscreen(options_.canvas.c_str(), EM_TRUE);
    else
        emscripten_exit_fullscreen();
}

void PageLoop::DrawUprightHint(const WindowMetrics& m) {
    UiDrawer& ui = graphics_.Ui();
    const float w = float(m.pixelWidth), h = float(m.pixelHeight);
    ui.Begin(m.pixelWidth, m.pixelHeight);
    ui.DrawRect({0, 0, w, h}, Color(0.118f, 0.165f, 0.22f, 0.94f));  // the panels' colour, nearly opaque
    // A phone on its side: the outline, its screen, and the way to turn it.
    float unit = std::min(w, h) * 0.14f;
    float cx = w / 2, cy = h * 0.58f;
    ui.DrawRoundedRect({cx - unit, cy - unit * 0.55f, unit * 2, unit * 1.1f}, unit * 0.16f,
                       Color(1, 1, 1, 0.95f));
    ui.DrawRoundedRect({cx - unit * 0.86f, cy - unit * 0.43f, unit * 1.72f, unit * 0.86f}, unit * 0.08f,
                       Color(1, 0.706f, 0, 1));
    float size = std::max(18.0f, std::min(w * 0.07f, h * 0.045f));
    std::string text = options_.uprightHint ? options_.uprightHint() : std::string();
    const FontFace& bold = graphics_.GetBoldFont();
    const bool hasBold = bold.Has(U'A');
    float width = (hasBold ? bold : graphics_.GetFont()).MeasureLine(text, size);
    ui.DrawRun(text, cx - width / 2, cy - unit * 1.3f, size, Color::White(), hasBold);
    ui.End();
}

bool PageLoop::Frame() {
    if (context_ == 0) return false;
    double now = emscripten_get_now();
    FollowCanvasSize();
    input_.PollGamepads();
    ApplyFocus();

    // A fixed frame time is a capture and is stepped by exactly; the measured one goes through the
    // pacer, so a tab that was in the background does not leap the runner on.
    const bool capture = options_.fixedFrameTime > 0;
    float dt = options_.fixedFrameTime;
    if (!capture)
        dt = frames_ == 0 ? pacer_.Next(FramePacer::kStartFrame)
                          : pacer_.Next(float((now - lastFrameMs_) / 1000));
    lastFrameMs_ = now;
    // A capture's frames are the engine's steps, not the screen's: software WebGL draws a few a second,
    // so a capture steps on for a moment and shows only where it got to.
    const double stepUntil = now + kCaptureStepMilliseconds;
    bool last = false;
    do {
        input_.DeliverPointer();
        if (options_.beforeStep) options_.beforeStep(engine_.TimeData().frameCount + 1);
        engine_.Step(dt);
        ApplyWindowRequest();
        ++frames_;
        last = options_.frames >= 0 && frames_ >= options_.frames;
    } while (capture && !last && !Device::QuitRequested() && emscripten_get_now() < stepUntil);
    sprintway_page_frame(double(frames_));

    if (contextLost_) return !last && !Device::QuitRequested();  // the run goes on unseen
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
    renderModel_.Draw(engine_, graphics_, window_);
    uiModel_.Draw(engine_, graphics_, window_);
    if (options_.overlay) options_.overlay(graphics_, window_);
    if (Upright()) DrawUprightHint(window_);
    return !last && !Device::QuitRequested();
}

}  // namespace platform
