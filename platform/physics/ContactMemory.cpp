/*
 * Remembers touching pairs in two hash sets, one filled during the current step and one holding
 * the last. Ending a step swaps them, so both keep their storage.
 */
#include "platform/physics/ContactMemory.h"

#include <algorithm>
#include <utility>

namespace platform {

bool ContactMemory::KeySet::Insert(uint64_t key) {
    // Keeps the table at most half full, so that probing always meets an empty entry and stops.
    // With 16 entries the eighth key still fits; the ninth doubles the table to 32.
    if ((keys.size() + 1) * 2 > table.size()) Rehash(std::max<size_t>(16, table.size() * 2));
    const size_t mask = table.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (table[i] == key) return false;
        if (table[i] == kEmpty) {
            table[i] = key;
            keys.push_back(key);
            return true;
        }
    }
}

bool ContactMemory::KeySet::Contains(uint64_t key) const {
    if (table.empty()) return false;
    const size_t mask = table.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (table[i] == key) return true;
        if (table[i] == kEmpty) return false;
    }
}

void ContactMemory::KeySet::Clear() {
    // Only the used entries: a table grown for a crowded step stays cheap to clear afterwards.
    if (!table.empty()) {
        const size_t mask = table.size() - 1;
        // Wipes from each key's home entry to the next gap, which also takes neighbours in the
        // same run.
        for (uint64_t key : keys)
            for (size_t i = Hash(key) & mask; table[i] != kEmpty; i = (i + 1) & mask)
                table[i] = kEmpty;
    }
    keys.clear();
}

// Capacity must be a power of two for the mask to work.
void ContactMemory::KeySet::Rehash(size_t capacity) {
    table.assign(capacity, kEmpty);
    const size_t mask = capacity - 1;
    for (uint64_t key : keys) {
        size_t i = Hash(key) & mask;
        while (table[i] != kEmpty)
            i = (i + 1) & mask;
        table[i] = key;
    }
}

void ContactMemory::EndStep() {
    std::swap(now_, last_);
    now_.Clear();
}

void ContactMemory::Forget(HandleId collider) {
    const uint64_t slot = collider.slot;
    auto has = [slot](uint64_t k) { return (k >> 32) == slot || (k & 0xffffffffu) == slot; };
    if (std::none_of(last_.keys.begin(), last_.keys.end(), has)) return;
    std::erase_if(last_.keys, has);
    // Rebuilt whole, since emptying single entries would cut the probe runs of other keys.
    last_.Rehash(last_.table.size());
}

void ContactMemory::Clear() {
    now_.Clear();
    last_.Clear();
}

}  // namespace platform
