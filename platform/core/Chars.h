// std::from_chars for every build: the WebAssembly build's C++ library has no floating-point
// from_chars, so there floats go through strtod, which is correctly rounded as from_chars is (the
// game never changes the C locale, so the decimal point stays a point).
#pragma once

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& out) {
#if defined(__EMSCRIPTEN__)
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars takes no leading space, plus sign or hex prefix; strtod would.
        std::string text(first, last);
        if (text.empty() || text[0] == ' ' || text[0] == '+' ||
            text.find_first_of("xX \t\n") != std::string::npos)
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        out = T(value);
        return {first + (end - text.c_str()), std::errc()};
    } else {
        return std::from_chars(first, last, out);
    }
#else
    return std::from_chars(first, last, out);
#endif
}

}  // namespace platform
