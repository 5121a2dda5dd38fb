#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace platform {

bool InputScript::Parse(const std::string& text, std::string& error) {
    events_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string verb;
        uint64_t frame = 0;
        if (line.find_first_not_of(" \t\r") == std::string::npos ||
            line[line.find_first_not_of(" \t")] == '#')
            continue;
        auto fail = [&](const char* what) {
            error = "input script line " + std::to_string(number) + ": " + what;
            return false;
        };
        // Checked by hand: reading "-1" into an unsigned wraps to a frame no run ever reaches. A tap or
        // a drag also acts a frame or two later, so the last frames would wrap round to the first.
        constexpr uint64_t kLastFrame = uint64_t(1) << 53;
        if (!std::isdigit(static_cast<unsigned char>((in >> std::ws).peek())) || !(in >> frame >> verb) ||
            frame == 0 || frame > kLastFrame)
            return fail("expected a frame number (from 1 to 2^53) and an action");
        if (verb == "down" || verb == "up" || verb == "move" || verb == "tap") {
            glm::vec2 p;
            if (!(in >> p.x >> p.y)) return fail("expected x and y");
            Kind k = verb == "down" ? Kind::Down : verb == "up" ? Kind::Up : Kind::Move;
            if (verb == "tap") {
                events_.push_back({frame, Kind::Down, p, Key::None, {}});
                events_.push_back({frame + 1, Kind::Up, p, Key::None, {}});
            } else {
                events_.push_back({frame, k, p, Key::None, {}});
            }
        } else if (verb == "swipe" || verb == "drag") {
            glm::vec2 a, b;
            if (!(in >> a.x >> a.y >> b.x >> b.y)) return fail("expected x0 y0 x1 y1");
            events_.push_back({frame, Kind::Down, a, Key::None, {}});
            // A drag is held at its end point for a frame before it lets go, as a finger is.
            if (verb == "drag") events_.push_back({++frame, Kind::Move, b, Key::None, {}});
            events_.push_back({frame + 1, Kind::Up, b, Key::None, {}});
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            std::string name;
            in >> name;
            Key key = Input::KeyFromName(name);
            if (key == Key::None) return fail("expected a key name such as Escape, Q, Left or F12");
            if (verb != "keyup") events_.push_back({frame, Kind::KeyDown, {}, key, {}});
            if (verb != "keydown") events_.push_back({frame, Kind::KeyUp, {}, key, {}});
        } else if (verb == "pad" || verb == "paddown" || verb == "padup") {
            std::string name;
            in >> name;
            GamepadButton pad = Gamepad::ButtonFromName(name);
            if (pad > GamepadButton::DpadDown)
                return fail("expected a d-pad button: DpadLeft, DpadRight, DpadUp or DpadDown");
            if (verb != "padup") events_.push_back({frame, Kind::PadDown, {}, Key::None, {}, pad});
            if (verb != "paddown") events_.push_back({frame, Kind::PadUp, {}, Key::None, {}, pad});
        } else if (verb == "stick") {
            glm::vec2 p;
            if (!(in >> p.x >> p.y)) return fail("expected the stick's x and y");
            events_.push_back({frame, Kind::Stick, p, Key::None, {}});
        } else if (verb == "click") {
            std::string name;
            std::getline(in >> std::ws, name);
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
                name.pop_back();
            if (name.empty()) return fail("expected the name of a UI object to click");
            events_.push_back({frame, Kind::ClickDown, {}, Key::None, name});
            events_.push_back({frame + 1, Kind::ClickUp, {}, Key::None, name});
        } else {
            return fail(
                "unknown action (down, up, move, tap, swipe, drag, click, key, keydown, keyup, pad, paddown, "
                "padup, stick)");
        }
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    // An empty file leaves an empty string here, which parses as a script with no events.
    buffer << in.rdbuf();
    if (Parse(buffer.str(), error)) return true;
    // Puts the path in front of Parse's message, which already names the line.
    error = path + ": " + error;
    return false;
}

void InputScript::Feed(uint64_t frame) {
    // The cursor only moves forward, so an event is queued once. Testing with <= catches up on
    // skipped frames: Feed(5) straight after Feed(3) also delivers the events of frame 4.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Down:
                Input::QueuePointerDown(e.position);
                break;
            case Kind::Up:
                Input::QueuePointerUp(e.position);
                break;
            case Kind::Move:
                Input::QueuePointerMove(e.position);
                break;
            case Kind::KeyDown:
                Input::QueueKeyDown(e.key);
                break;
            case Kind::KeyUp:
                Input::QueueKeyUp(e.key);
                break;
            case Kind::ClickDown:
                if (!finder_ || !finder_(e.target, clickAt_)) {
                    // Keeps the first miss only; later ones do not overwrite it.
                    if (error_.empty())
                        error_ = "input script: frame " + std::to_string(frame) + ": no UI object \"" +
                                 e.target + "\" on screen to click";
                    clickMissed_ = true;  // its release goes too
                    break;
                }
                clickMissed_ = false;
                Input::QueuePointerDown(clickAt_);
                break;
            case Kind::ClickUp:
                // Uses the stored point without asking the finder again, so the release does not
                // depend on the object still being on screen.
                if (!clickMissed_) Input::QueuePointerUp(clickAt_);
                break;
            case Kind::PadDown:
                Gamepad::QueueButtonDown(e.pad);
                break;
            case Kind::PadUp:
                Gamepad::QueueButtonUp(e.pad);
                break;
            case Kind::Stick:
                // For a stick event, position holds the deflection and not a screen point; it is
                // split into one queued value per axis.
                Gamepad::QueueAxis(GamepadAxis::LeftX, e.position.x);
                Gamepad::QueueAxis(GamepadAxis::LeftY, e.position.y);
                break;
        }
    }
}

}  // namespace platform
