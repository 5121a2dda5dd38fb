// Which collider pairs touched at the last step, so each start of touching is reported once: a pair
// reports again only after it has separated for a step. Pairs are keyed by the colliders' handle
// slots, so a collider leaving the world must be forgotten before its slot is reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class ContactMemory {
  public:
    static uint64_t Key(HandleId a, HandleId b) {
        uint64_t x = a.slot, y = b.slot;
        return x < y ? (x << 32 | y) : (y << 32 | x);
    }

    // `touching` holds this step's keys, sorted and unique. Calls began(i) for each touching[i] that
    // did not touch at the last step, then remembers `touching` for the next.
    template <class F>
    void Update(const std::vector<uint64_t>& touching, F&& began);
    void Forget(HandleId collider);
    void Clear() { keys_.clear(); }
    size_t Size() const { return keys_.size(); }
    bool Remembers(uint64_t key) const;

  private:
    std::vector<uint64_t> keys_;  // sorted
};

template <class F>
void ContactMemory::Update(const std::vector<uint64_t>& touching, F&& began) {
    size_t old = 0;
    for (size_t i = 0; i < touching.size(); ++i) {
        while (old < keys_.size() && keys_[old] < touching[i])
            ++old;
        if (old == keys_.size() || keys_[old] != touching[i]) began(i);
    }
    keys_.assign(touching.begin(), touching.end());
}

}  // namespace platform
