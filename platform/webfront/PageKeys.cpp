#include "platform/webfront/PageKeys.h"

namespace platform {
namespace {

// "Key" + one letter, "Digit"/"Numpad" + one digit, "F" + 1 to 12: the number after the prefix, or -1.
int Suffix(std::string_view code, std::string_view prefix, int low, int high) {
    if (code.substr(0, prefix.size()) != prefix) return -1;
    std::string_view rest = code.substr(prefix.size());
    if (rest.empty() || rest.size() > 2) return -1;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n >= low && n <= high ? n : -1;
}

}  // namespace

Key KeyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Key(int(Key::A) + (code[3] - 'A'));
    if (int d = Suffix(code, "Digit", 0, 9); d >= 0) return Key(int(Key::Digit0) + d);
    if (int d = Suffix(code, "Numpad", 0, 9); d >= 0) return Key(int(Key::Digit0) + d);
    if (int f = Suffix(code, "F", 1, 12); f >= 0) return Key(int(Key::F1) + (f - 1));
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"Escape", Key::Escape}, {"BrowserBack", Key::Escape}, {"Space", Key::Space},
        {"Enter", Key::Enter},   {"NumpadEnter", Key::Enter},  {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},       {"ArrowLeft", Key::Left},     {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down},
    };
    for (const Named& n : kNamed)
        if (n.code == code) return n.key;
    return Key::None;
}

}  // namespace platform
