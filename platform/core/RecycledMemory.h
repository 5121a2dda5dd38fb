// Blocks of freed behaviours kept by size for the next ones of that size, so a steady game that makes
// and destroys objects all the time does not go to the heap for them. Each thread keeps its own;
// sanitizer builds pass straight through, so that a use after free is still caught.
#pragma once

#include <cstddef>

namespace platform {

class RecycledMemory {
  public:
    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace platform
