#include "platform/core/JsonLocate.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
namespace {

void SkipSpace(std::string_view t, size_t& i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
        ++i;
}

void SkipString(std::string_view t, size_t& i) {
    for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    ++i;
}

// Past one value, nested ones counted without recursion.
void SkipValue(std::string_view t, size_t& i) {
    int depth = 0;
    while (i < t.size()) {
        char c = t[i];
        if (c == '"') {
            SkipString(t, i);
        } else if (c == '{' || c == '[') {
            ++depth;
            ++i;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return;
            --depth;
            ++i;
        } else if (c == ',' && depth == 0) {
            return;
        } else {
            ++i;
        }
        if (depth == 0 && i < t.size() && (t[i] == ',' || t[i] == '}' || t[i] == ']')) return;
    }
}

// From an object's or array's opening bracket to the start of the member `part` names; false when it
// has none.
bool Enter(std::string_view t, size_t& i, std::string_view part) {
    if (t[i] == '[') {
        size_t index = 0;
        if (std::from_chars(part.data(), part.data() + part.size(), index).ec != std::errc()) return false;
        ++i;
        for (size_t n = 0;; ++n) {
            SkipSpace(t, i);
            if (i >= t.size() || t[i] == ']') return false;
            if (n == index) return true;
            SkipValue(t, i);
            if (i < t.size() && t[i] == ',') ++i;
        }
    }
    ++i;
    while (true) {
        SkipSpace(t, i);
        if (i >= t.size() || t[i] != '"') return false;
        size_t keyStart = i;
        SkipString(t, i);
        nlohmann::json key = nlohmann::json::parse(t.substr(keyStart, i - keyStart), nullptr, false);
        SkipSpace(t, i);
        ++i;  // the colon
        SkipSpace(t, i);
        if (key.is_string() && key.get_ref<const std::string&>() == part) return true;
        SkipValue(t, i);
        if (i < t.size() && t[i] == ',') ++i;
    }
}

}  // namespace

int JsonLineOf(std::string_view text, std::string_view pointer) {
    size_t at = 0;
    SkipSpace(text, at);
    size_t from = 1;
    while (from <= pointer.size() && at < text.size()) {
        size_t slash = pointer.find('/', from);
        std::string_view part = pointer.substr(from, slash == std::string_view::npos ? slash : slash - from);
        if (part.empty() || (text[at] != '{' && text[at] != '[')) break;
        size_t inside = at;
        if (!Enter(text, inside, part)) break;
        at = inside;
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    at = std::min(at, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

}  // namespace platform
