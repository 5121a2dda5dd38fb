#include "app/sprintway/InputRecorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/web/WebRequest.h"

namespace sprintway {
namespace {

using platform::GamepadButton;
using platform::Input;
using platform::Key;

constexpr const char* kDpad[4] = {"DpadLeft", "DpadRight", "DpadUp", "DpadDown"};

// A press and a release in one frame need both events, and a third when it ends held again.
template <class Add>
void Edges(bool pressed, bool held, bool released, Add add) {
    if (pressed && released) {
        add(true);
        add(false);
        if (held) add(true);
    } else if (pressed) {
        add(true);
    } else if (released) {
        add(false);
    }
}

}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) {
        std::fclose(file_);
        platform::WebRequest::SetAnswerListener(nullptr);
        platform::DateTime::SetClock(nullptr);
    }
}

bool InputRecorder::Open(const std::string& path, const RunRecording& start, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    path_ = path;
    if (!file_) return error = path + ": cannot be written: " + std::strerror(errno), false;
    std::string header = start.Header();
    if (!Put(header)) return error = error_, false;
    sum_ = RunRecording::Checksum(RunRecording::kChecksumStart, header);
    platform::DateTime::SetClock([this] {
        platform::DateTime now = platform::DateTime::DeviceNow();
        RunRecording::Event e;
        e.kind = "c";
        e.a = std::to_string(now.TotalSeconds());
        clockReads_.push_back(std::move(e));
        return now;
    });
    platform::WebRequest::SetAnswerListener([this](int index, const platform::WebRequest::Answer& answer) {
        answers_.push_back({"w", std::to_string(index), std::to_string(answer.status),
                            RunRecording::Escape(answer.error), RunRecording::Escape(answer.body)});
    });
    width_ = start.width;
    height_ = start.height;
    return true;
}

bool InputRecorder::Put(const std::string& text) {
    // Flushed at once: a killed or crashed run keeps every frame it began.
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0)
        return true;
    error_ = path_ + ": cannot be written: " + std::strerror(errno);
    return false;
}

void InputRecorder::FrameBegin() {
    if (!file_ || !error_.empty()) return;
    const platform::TimeState& t = engine_.TimeData();
    // The step's own frame time, unless the engine clipped it: then what the real clock moved by.
    float dt = t.unscaledDeltaTime < t.maxDeltaTime ? t.unscaledDeltaTime : float(t.realTime - lastRealTime_);
    lastRealTime_ = t.realTime;
    RunRecording::Frame frame = Capture(dt);
    // Leaving the window pauses a run: the window's focus is input too.
    if (engine_.Focused() != focused_) {
        focused_ = engine_.Focused();
        RunRecording::Event e;
        e.kind = "f";
        e.a = focused_ ? "1" : "0";
        frame.events.push_back(std::move(e));
    }
    for (auto* list : {&clockReads_, &answers_}) {
        for (RunRecording::Event& e : *list)
            frame.events.push_back(std::move(e));
        list->clear();
    }
    Put(RunRecording::FrameLine(frame, sum_));
}

RunRecording::Frame InputRecorder::Capture(float dt) {
    RunRecording::Frame frame;
    frame.dt = dt;
    auto add = [&](const char* kind, std::string a, std::string b = {}) {
        RunRecording::Event e;
        e.kind = kind;
        e.a = std::move(a);
        e.b = std::move(b);
        frame.events.push_back(std::move(e));
    };
    int w = platform::Device::ScreenWidth(), h = platform::Device::ScreenHeight();
    if (w != width_ || h != height_) add("s", std::to_string(w), std::to_string(h));
    width_ = w;
    height_ = h;

    glm::vec2 p = Input::PointerPosition();
    std::string x = fmt::format("{}", p.x), y = fmt::format("{}", p.y);
    bool down = Input::PointerDown(), up = Input::PointerUp();
    if (!down && !up && p != pointer_) add("m", x, y);
    Edges(down, Input::PointerHeld(), up, [&](bool press) { add(press ? "d" : "u", x, y); });
    pointer_ = p;

    for (int k = 1; k < int(Key::Count); ++k) {
        Key key = Key(k);
        bool held = Input::KeyHeld(key);
        Edges(Input::KeyPressed(key), held, Input::KeyReleased(key),
              [&](bool press) { add(press ? "kd" : "ku", Input::KeyName(key)); });
    }
    for (int b = 0; b < 4; ++b) {
        GamepadButton button = GamepadButton(b);
        bool held = platform::Gamepad::Held(button);
        Edges(platform::Gamepad::Pressed(button), held, platform::Gamepad::Released(button),
              [&](bool press) { add(press ? "pd" : "pu", kDpad[b]); });
    }
    // The stick directions follow the axes. A flick out and back within one frame left no trace in the
    // axes: lean that way first so the direction presses and lets go again.
    constexpr GamepadButton kStick[4] = {GamepadButton::StickLeft, GamepadButton::StickRight,
                                         GamepadButton::StickUp, GamepadButton::StickDown};
    constexpr float kLean[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        if (!platform::Gamepad::Pressed(kStick[i]) || !platform::Gamepad::Released(kStick[i])) continue;
        add("ax", "0", fmt::format("{}", kLean[i][0]));
        add("ax", "1", fmt::format("{}", kLean[i][1]));
        stick_ = {kLean[i][0], kLean[i][1]};
    }
    glm::vec2 s(platform::Gamepad::Axis(platform::GamepadAxis::LeftX),
                platform::Gamepad::Axis(platform::GamepadAxis::LeftY));
    if (s.x != stick_.x) add("ax", "0", fmt::format("{}", s.x));
    if (s.y != stick_.y) add("ax", "1", fmt::format("{}", s.y));
    stick_ = s;
    return frame;
}

}  // namespace sprintway
