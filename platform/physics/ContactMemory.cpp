#include "platform/physics/ContactMemory.h"

#include <algorithm>

namespace platform {

void ContactMemory::Forget(HandleId collider) {
    const uint64_t slot = collider.slot;
    std::erase_if(keys_, [slot](uint64_t k) { return (k >> 32) == slot || (k & 0xffffffffu) == slot; });
}

bool ContactMemory::Remembers(uint64_t key) const {
    return std::binary_search(keys_.begin(), keys_.end(), key);
}

}  // namespace platform
