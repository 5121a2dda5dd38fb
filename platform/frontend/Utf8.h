// Reading UTF-8 one code point at a time; malformed bytes read as U+FFFD and never run past the end.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Decodes the code point at `i` and moves `i` past it.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace platform
