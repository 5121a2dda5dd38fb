// How many threads a burst of independent work (baking glyphs, rendering sounds) should spread over.
#pragma once

#include <cstddef>

namespace platform {

// The cores this process may run on (its affinity, not the machine's count), at least 1.
size_t UsableCores();

}  // namespace platform
