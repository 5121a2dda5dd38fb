// Weak handles: a slot and a generation. Objects and behaviours take a slot when made and give it back
// the moment they are destroyed, so every handle to them reads as gone at once, while their memory
// lives on until the end of the frame.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct HandleId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
    explicit operator bool() const { return slot != 0; }
};

struct HandleSlot {
    void* target = nullptr;
    uint32_t generation = 1;
};

class HandleTable {
  public:
    static HandleId Acquire(void* target);
    static void Release(HandleId id);
    static void* Resolve(HandleId id) {
        if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
        const HandleSlot& s = slots[id.slot];
        return s.generation == id.generation ? s.target : nullptr;
    }

  private:
    // Process-wide and never shrunk: a handle kept past its engine can never resolve to a newcomer.
    static inline std::vector<HandleSlot> slots{HandleSlot{}};
    static inline std::vector<uint32_t> freeSlots;
};

}  // namespace platform
