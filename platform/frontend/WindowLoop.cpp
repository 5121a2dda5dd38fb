/*
 * Runs a windowed session around an engine: Open sets up font, window, graphics, font metrics and
 * sound in that order, Frame is called until it returns false, and Close undoes the setup. Within
 * a frame, events go in first, the engine steps, a window change asked for meanwhile is applied,
 * and the result is drawn, captured if a screenshot is pending, and swapped. The mixer and the
 * font metrics are installed outside this object, so flags record what Close has to take back.
 */
#include "platform/frontend/WindowLoop.h"

#include <ctime>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/frontend/Screenshot.h"
#include "platform/frontend/SdlMixer.h"
#include "platform/frontend/SoundOutput.h"

namespace platform {
namespace {

// Counts the calling thread's CPU time, so time spent blocked is left out, unlike in the
// wall-clock Seconds below.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Seconds(uint64_t from, uint64_t to) {
    return double(to - from) / double(SDL_GetPerformanceFrequency());
}

// A font named in the options is returned without a check, so a wrong path does not fall back to
// the others. The error_code overload makes a failed lookup in the assets count as absent instead
// of throwing.
std::filesystem::path FindFont(const WindowOptions& o, const Engine& engine) {
    if (!o.font.empty()) return o.font;
    std::filesystem::path inAssets = engine.Config().assets / "fonts" / "DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::exists(inAssets, ec)) return inAssets;
    return SPRINTWAY_BUILD_FONT;
}

}  // namespace

WindowLoop::WindowLoop(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)) {}

WindowLoop::~WindowLoop() {
    Close();
}

bool WindowLoop::Open(std::string& error) {
    // Loading the font first means that a failure here leaves no window to undo.
    if (!graphics_.LoadFont(FindFont(options_, engine_), error)) return false;
    WindowSettings settings;
    settings.title = options_.title;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.fullscreen = options_.fullscreen;
    settings.vsync = options_.vsync;
    if (!window_.Open(settings, error)) return false;
    Log::Info("window {}x{}, {}", options_.width, options_.height, window_.Renderer());
    // On failure graphics is released before the window closes, because its GL objects belong to
    // the window's context.
    if (!graphics_.Create(window_.Flavour(), error)) {
        graphics_.Release();
        window_.Close();
        return false;
    }
    FontMetrics::SetCurrent(&metrics_);
    metricsInstalled_ = true;
    if (options_.audio) {
        sound_ = std::make_unique<SoundOutput>();
        // A sound device that does not open does not fail Open: soundAttached_ stays false and the
        // engine keeps the mixer it has.
        if (sound_->Open()) {
            auto mixer = std::make_unique<SdlMixer>(sound_->SampleRate(), sound_->Channels());
            mixer->Attach();
            engine_.System<AudioSystem>().SetMixer(std::move(mixer));
            soundAttached_ = true;
        }
    }
    WindowMetrics m = window_.Metrics();
    Device::SetScreenSize(m.pixelWidth, m.pixelHeight);
    if (window_.HasFocus()) SendFocus(true);
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// The flags and sound_ are cleared as they are undone, so the destructor's call after an explicit
// Close does not repeat those steps.
void WindowLoop::Close() {
    // The engine goes back to its silent mixer before the device closes under the old one.
    if (soundAttached_) engine_.System<AudioSystem>().SetMixer(nullptr);
    soundAttached_ = false;
    if (sound_) sound_->Close();
    sound_.reset();
    if (metricsInstalled_) FontMetrics::SetCurrent(nullptr);
    metricsInstalled_ = false;
    // This must come before the window closes, while the GL context still exists.
    if (window_.IsOpen()) graphics_.Release();
    window_.Close();
}

void WindowLoop::SendFocus(bool focused) {
    // focus_ starts empty, so the first report gets through whichever value it has; after that,
    // repeats are dropped and the engine hears of changes only.
    if (focus_ == focused) return;
    focus_ = focused;
    engine_.SetFocus(focused);
}

void WindowLoop::PumpEvents(bool& quit) {
    SDL_Event e;
    WindowMetrics m = window_.Metrics();
    while (SDL_PollEvent(&e)) {
        switch (events_.Handle(e, m)) {
            case WindowAction::Quit:
                quit = true;
                break;
            case WindowAction::ToggleFullscreen:
                window_.SetFullscreen(!window_.Fullscreen());
                // Later events in the same queue are handled with m, so it must follow the new
                // size at once.
                m = window_.Metrics();
                Device::SetScreenSize(m.pixelWidth, m.pixelHeight);
                if (Device::windowModeChanged) Device::windowModeChanged({window_.Fullscreen(), 0, 0});
                break;
            case WindowAction::Screenshot:
                RequestScreenshot(NextScreenshotPath(Device::DataFolder() / "screenshots"));
                break;
            case WindowAction::FocusGained:
                SendFocus(true);
                break;
            case WindowAction::FocusLost:
                SendFocus(false);
                break;
            case WindowAction::Resized:
                m = window_.Metrics();
                Device::SetScreenSize(m.pixelWidth, m.pixelHeight);
                break;
            case WindowAction::None:
                break;
        }
    }
}

// Called after the step and before the metrics are read for drawing, so a mode requested during
// the step already applies to the frame being drawn.
void WindowLoop::ApplyWindowRequest() {
    std::optional<WindowMode> mode = Device::TakeWindowModeRequest();
    if (!mode) return;
    // Leaving fullscreen first lets the window take its new size; entering it last keeps the size for
    // when it leaves again.
    if (!mode->fullscreen) window_.SetFullscreen(false);
    window_.SetSize(mode->width, mode->height);
    if (mode->fullscreen) window_.SetFullscreen(true);
    WindowMetrics m = window_.Metrics();
    Device::SetScreenSize(m.pixelWidth, m.pixelHeight);
}

void WindowLoop::Draw(const WindowMetrics& m) {
    if (options_.draw) {
        options_.draw(graphics_, m);
    } else {
        renderModel_.Draw(engine_, graphics_, m);
        uiModel_.Draw(engine_, graphics_, m);
    }
    // The overlay comes last on both paths, so replacing the drawing does not remove it.
    if (options_.overlay) options_.overlay(graphics_, m);
}

bool WindowLoop::Frame() {
    if (!window_.IsOpen()) return false;
    uint64_t start = SDL_GetPerformanceCounter();
    bool quit = false;
    PumpEvents(quit);
    // A quit ends the loop before the engine steps, so this frame is neither simulated nor drawn.
    if (quit) return false;

    // A fixed frame time is a capture or a replay and is stepped by exactly; real time goes through
    // the pacer, so a hitch of the host is not a leap of the runner.
    float dt = options_.fixedFrameTime;
    // Zero or less selects real time. On the first frame lastCounter_ still dates from Open, so
    // the pacer gets its start value instead of that gap.
    if (dt <= 0)
        dt = frames_ == 0 ? pacer_.Next(FramePacer::kStartFrame)
                          : pacer_.Next(float(Seconds(lastCounter_, start)));
    lastCounter_ = start;
    if (options_.beforeStep) options_.beforeStep(engine_.TimeData().frameCount + 1);
    engine_.Step(dt);
    ApplyWindowRequest();
    uint64_t stepped = SDL_GetPerformanceCounter();

    ++frames_;
    // With frames set to 3, the third call still steps and draws, then returns false; a negative
    // count sets no limit.
    bool last = options_.frames >= 0 && frames_ >= options_.frames;
    WindowMetrics m = window_.Metrics();
    // Such a frame has stepped the engine and counts towards options_.frames, but it adds nothing
    // to the stats, and a pending screenshot waits for a frame that is drawn.
    if (m.pixelWidth <= 0 || m.pixelHeight <= 0 || window_.Minimized()) {
        // Nothing to show, and a hidden window's swap may not wait for the display.
        SDL_Delay(10);
        return !last && !Device::QuitRequested();
    }
    double cpu = ThreadCpuSeconds();
    Draw(m);
    if (last && !options_.screenshot.empty()) RequestScreenshot(options_.screenshot);
    // The pixels are read before Swap, after which the back buffer's contents are no longer
    // defined.
    if (pendingShot_) {
        std::string error;
        if (WritePng(*pendingShot_, m.pixelWidth, m.pixelHeight,
                     graphics_.ReadPixels(m.pixelWidth, m.pixelHeight), error)) {
            Log::Info("screenshot saved to {}", pendingShot_->string());
        } else {
            Log::Error("screenshot failed: {}", error);
            exitCode_ = 1;
        }
        pendingShot_.reset();
    }
    // This span includes reading and writing a screenshot, so a frame that saves one shows a
    // higher drawing cost.
    double drawCpu = ThreadCpuSeconds() - cpu;
    uint64_t drawn = SDL_GetPerformanceCounter();
    window_.Swap();
    uint64_t end = SDL_GetPerformanceCounter();

    // The spans share their end points: if the step ends at 5 ms, drawing at 12 and the swap at
    // 16, then seconds grows by 16 ms, step by 5 and swap by 4. The step share includes event
    // handling and the window request.
    ++stats_.frames;
    stats_.seconds += Seconds(start, end);
    stats_.step += Seconds(start, stepped);
    stats_.drawCpu += drawCpu;
    stats_.swap += Seconds(drawn, end);
    return !last && !Device::QuitRequested();
}

int RunWindow(Engine& engine, const WindowOptions& options) {
    WindowLoop loop(engine, options);
    std::string error;
    if (!loop.Open(error)) {
        Log::Error("the window front end cannot start: {}", error);
        return 1;
    }
    // The body is empty because Frame does the whole work of a frame and its result decides
    // whether another follows.
    while (loop.Frame()) {
    }
    int code = loop.ExitCode();
    loop.Close();
    return code;
}

}  // namespace platform
