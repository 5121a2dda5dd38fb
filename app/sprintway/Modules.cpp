#include "app/sprintway/Modules.h"

#include <fmt/format.h>

#include <filesystem>

#include "game/Register.h"
#include "platform/anim/Register.h"
#include "platform/audio/Register.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/Register.h"
#include "platform/ui/Register.h"
#include "platform/web/WebSettings.h"

#ifdef SPRINTWAY_HAS_FRONTEND
#include "app/sprintway/SdkOverlays.h"
#include "platform/frontend/WindowLoop.h"
#endif
#ifdef SPRINTWAY_HAS_WEBFRONT
#include <emscripten.h>

#include "app/sprintway/SdkOverlays.h"
#include "game/lang/Language.h"
#include "platform/webfront/PageLoop.h"
#endif
#ifdef SPRINTWAY_HAS_WEBAUDIO
#include "platform/audio/AudioSystem.h"
#include "platform/webaudio/WebAudioOutput.h"
#endif

namespace sprintway {

void RegisterModules() {
    platform::RegisterAnimTypes();
    platform::RegisterAudioTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterRenderTypes();
    platform::RegisterUITypes();
    platform::RegisterSdkTypes();
    RegisterGame();
}

namespace {

// A time-out of zero or less would fail every request at once, or wait forever.
bool ReadTimeout(const char* key, int fallback, std::chrono::milliseconds& out, std::string& error) {
    // `fallback` goes through the same range check as a configured value.
    int ms = platform::BuildSettings::GetInt(key, fallback);
    if (ms < 1 || ms > platform::WebSettings::kMaxTimeoutMs) {
        // `out` is left as it was on failure, and the message names the setting, the value found
        // and the accepted range.
        error = fmt::format("build setting {} is {}: expected milliseconds from 1 to {}", key, ms,
                            platform::WebSettings::kMaxTimeoutMs);
        return false;
    }
    out = std::chrono::milliseconds(ms);
    return true;
}

}  // namespace

bool ApplySettings(const Options& options, std::string& error) {
    // The file, then the environment over it, then --set over both.
    std::filesystem::path assets =
        options.assets.empty() ? std::string(SPRINTWAY_ASSETS_DIR) : options.assets;
    std::filesystem::path file = assets / platform::BuildSettings::kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        platform::Log::Warning("No build settings in {}: every setting takes its default", assets.string());
    } else if (!platform::BuildSettings::Load(file)) {
        error = "the build settings in " + file.string() + " could not be read";
        return false;
    }
    platform::BuildSettings::ApplyEnvironment();
    for (auto& [key, value] : options.settings)
        platform::BuildSettings::Set(key, value);
    // Web requests (the server clock) give up on their own after these.
    platform::WebSettings& web = platform::WebSettings::Defaults();
    return ReadTimeout(platform::settings::kWebConnectTimeoutMs, 3000, web.connectTimeout, error) &&
           ReadTimeout(platform::settings::kWebReadTimeoutMs, 5000, web.readTimeout, error);
}

#ifdef SPRINTWAY_HAS_FRONTEND
namespace {

class DesktopWindowRun : public WindowRun {
  public:
    DesktopWindowRun(platform::Engine& engine, platform::WindowOptions options, platform::InputScript& script,
                     RunTrace& trace)
        : loop_(engine, std::move(options)), script_(script), trace_(trace) {}

    bool Open() {
        std::string error;
        if (loop_.Open(error)) return true;
        platform::Log::Error("the window front end cannot start: {}", error);
        return false;
    }
    bool Frame() override { return loop_.Frame(); }
    int Close() override {
        int code = loop_.ExitCode();
        loop_.Close();
        trace_.Write();
        return script_.Error().empty() ? code : 1;
    }

  private:
    platform::WindowLoop loop_;
    platform::InputScript& script_;
    RunTrace& trace_;
};

}  // namespace

bool HasWindowFrontEnd() {
    return true;
}

std::unique_ptr<WindowRun> OpenWindow(platform::Engine& engine, const Options& options,
                                      platform::InputScript& script, RunTrace& trace) {
    platform::Device::SetLinkOpener([](const std::string& url) {
        if (!platform::Device::OpenWithDesktop(url)) platform::Log::Warning("Could not open {}", url);
    });
    platform::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    // A run of a set number of frames is a capture: the same frames every time, whatever the machine.
    if (options.frames >= 0) window.fixedFrameTime = options.dt;
    window.beforeStep = [&script, &trace](uint64_t frame) {
        if (frame > 1) trace.Write();  // the frame before
        script.Feed(frame);
        if (!script.Error().empty()) {
            platform::Log::Error(script.Error());
            platform::Device::Quit();
        }
    };
    window.overlay = DrawSdkOverlays;
    auto run = std::make_unique<DesktopWindowRun>(engine, std::move(window), script, trace);
    if (!run->Open()) return nullptr;
    return run;
}
#elif defined(SPRINTWAY_HAS_WEBFRONT)
namespace {

bool pageTrace = false;

// clang-format off
EM_JS(void, sprintway_page_trace, (const char* line), {
    if (typeof window === "object" && window.sprintway) window.sprintway.trace.push(UTF8ToString(line));
});
// clang-format on

void TraceFrame(RunTrace& trace) {
    trace.Write();
    if (pageTrace) sprintway_page_trace(RunTrace::Line().c_str());
}

// The page's sound. Until the browser's audio output is built, the page plays muted.
void AttachPageSound([[maybe_unused]] platform::Engine& engine) {
#ifdef SPRINTWAY_HAS_WEBAUDIO
    // One device for the page's life; each engine's audio system plays through a mixer of its own.
    static platform::WebAudioOutput output;
    if (output.Muted()) output.Open();
    engine.System<platform::AudioSystem>().SetMixer(output.MakeMixer());
#endif
}

class PageWindowRun : public WindowRun {
  public:
    PageWindowRun(platform::Engine& engine, platform::PageOptions options, platform::InputScript& script,
                  RunTrace& trace)
        : loop_(engine, std::move(options)), script_(script), trace_(trace) {}

    bool Open() {
        std::string error;
        if (loop_.Open(error)) return true;
        platform::Log::Error("the page front end cannot start: {}", error);
        return false;
    }
    bool Frame() override { return loop_.Frame(); }
    int Close() override {
        loop_.Close();
        TraceFrame(trace_);
        return script_.Error().empty() ? 0 : 1;
    }

  private:
    platform::PageLoop loop_;
    platform::InputScript& script_;
    RunTrace& trace_;
};

}  // namespace

void SendTraceToPage(bool on) {
    pageTrace = on;
}

bool HasWindowFrontEnd() {
    return true;
}

std::unique_ptr<WindowRun> OpenWindow(platform::Engine& engine, const Options& options,
                                      platform::InputScript& script, RunTrace& trace) {
    platform::PageOptions page;
    page.frames = options.frames;
    page.fullscreen = options.fullscreen;
    // A run of a set number of frames is a capture: the same frames every time, whatever the machine.
    if (options.frames >= 0) page.fixedFrameTime = options.dt;
    page.beforeStep = [&script, &trace](uint64_t frame) {
        if (frame > 1) TraceFrame(trace);  // the frame before
        script.Feed(frame);
        if (!script.Error().empty()) {
            platform::Log::Error(script.Error());
            platform::Device::Quit();
        }
    };
    page.overlay = DrawSdkOverlays;
    page.uprightHint = [] { return Language::Translate(TextMessage::turnYourPhone); };
    auto run = std::make_unique<PageWindowRun>(engine, std::move(page), script, trace);
    if (!run->Open()) return nullptr;
    AttachPageSound(engine);
    return run;
}
#else
bool HasWindowFrontEnd() {
    return false;
}

std::unique_ptr<WindowRun> OpenWindow(platform::Engine&, const Options&, platform::InputScript&, RunTrace&) {
    return nullptr;
}
#endif

}  // namespace sprintway
