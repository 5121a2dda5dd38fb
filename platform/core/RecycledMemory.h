// Blocks of freed behaviours kept by size for the next ones of that size, so a steady game that makes
// and destroys objects all the time does not go to the heap for them. Each thread keeps its own;
// sanitizer builds pass straight through, so that a use after free is still caught.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SPRINTWAY_RECYCLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SPRINTWAY_RECYCLE 0
#endif
#endif
#ifndef SPRINTWAY_RECYCLE
#define SPRINTWAY_RECYCLE 1
#endif

namespace platform {

class RecycledMemory {
  public:
    // Off under the sanitizers; the engine's pool of freed objects follows it.
    static constexpr bool kOn = SPRINTWAY_RECYCLE;

    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace platform
