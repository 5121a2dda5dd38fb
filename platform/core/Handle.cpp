/*
 * Hands out table slots and takes them back for reuse, with a generation count that tells old
 * holders of a slot from the current one.
 */
#include "platform/core/Handle.h"

namespace platform {

HandleId HandleTable::Acquire(void* target) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // The table starts with one entry, so the first slot given out is 1 and slot 0 keeps
        // meaning no handle.
        slot = uint32_t(slots.size());
        slots.push_back({});
    }
    slots[slot].target = target;
    return {slot, slots[slot].generation};
}

void HandleTable::Release(HandleId id) {
    // An id that is stale or already released resolves to null, so a second release cannot put the
    // slot on the free list twice.
    if (Resolve(id) == nullptr) return;
    HandleSlot& s = slots[id.slot];
    s.target = nullptr;
    // After {5, 1} is released, slot 5 has generation 2: the old id stops resolving and the next
    // owner gets {5, 2}.
    ++s.generation;
    freeSlots.push_back(id.slot);
}

}  // namespace platform
