// The line of a data file a place in it is on, for messages: the reader keeps places as JSON pointers
// ("/objects/2/mesh/shape"), a person looks for lines.
#pragma once

#include <string_view>

namespace platform {

// The line (from 1) where the value at `pointer` starts in `text`, valid JSON; where the pointer
// names nothing (a key that is missing), the line of the deepest value it does name.
int JsonLineOf(std::string_view text, std::string_view pointer);

}  // namespace platform
