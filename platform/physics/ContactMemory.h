// Which collider pairs touched at the last step, so each start of touching is reported once: a pair
// reports again only after it has separated for a step. Pairs are keyed by the colliders' handle
// slots, so a collider leaving the world must be forgotten before its slot is reused. Both steps' pairs
// sit in hash sets, so a step costs in proportion to its own pairs, however many there are in all.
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

    // Notes a pair touching at this step; false when it was noted already.
    bool Touch(uint64_t key) { return now_.Insert(key); }
    // Whether the pair touched at the last step.
    bool Remembers(uint64_t key) const { return last_.Contains(key); }
    // This step's pairs become the last step's.
    void EndStep();
    void Forget(HandleId collider);
    void Clear();
    size_t Size() const { return last_.keys.size(); }

  private:
    // Open addressing over a power-of-two table; the keys also in a list, for walking and clearing.
    struct KeySet {
        static constexpr uint64_t kEmpty = ~uint64_t(0);  // two slots of 2^32 - 1: never a pair
        std::vector<uint64_t> table;
        std::vector<uint64_t> keys;
        bool Insert(uint64_t key);
        bool Contains(uint64_t key) const;
        void Clear();
        void Rehash(size_t capacity);
        static size_t Hash(uint64_t key) { return size_t((key * 0x9e3779b97f4a7c15ull) >> 32); }
    };
    KeySet now_, last_;
};

}  // namespace platform
