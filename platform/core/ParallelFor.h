// Spreading a burst of independent work (baking glyphs, rendering sounds) over the cores.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// The cores this process may run on (its affinity, not the machine's count), at least 1.
size_t UsableCores();

// Calls work(i) for every i below count, on up to maxThreads threads (this one among them, one per
// usable core), and returns when every call has. `work` must not throw.
void ParallelFor(size_t count, const std::function<void(size_t)>& work, size_t maxThreads = 8);

}  // namespace platform
