// The parser's own account of why a text is not JSON ("parse error at line 3, column 7: ..."), for
// readers that must say where a file went wrong without the parser throwing.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Empty when the text is valid JSON.
std::string JsonParseError(std::string_view text);

}  // namespace platform
