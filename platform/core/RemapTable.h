// Old handle -> new handle, for the objects and behaviours of a copied tree. A flat list sorted when first
// read, so a table kept between copies makes none of its own allocations once it has grown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class RemapTable {
  public:
    void Clear() {
        entries_.clear();
        sorted_ = true;
    }
    void Add(HandleId from, HandleId to) {
        entries_.push_back({Key(from), uint32_t(entries_.size()), to});
        sorted_ = false;
    }
    // An id inside the copied tree maps to its copy; any other stays as it is. Of two entries for one
    // id, the later counts.
    HandleId Map(HandleId id) const {
        if (!sorted_) {
            std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.key != b.key ? a.key < b.key : a.order < b.order;
            });
            sorted_ = true;
        }
        const uint64_t key = Key(id);
        auto it = std::upper_bound(entries_.begin(), entries_.end(), key,
                                   [](uint64_t k, const Entry& e) { return k < e.key; });
        return it == entries_.begin() || (it - 1)->key != key ? id : (it - 1)->to;
    }

  private:
    struct Entry {
        uint64_t key;
        uint32_t order;
        HandleId to;
    };
    static uint64_t Key(HandleId id) { return (uint64_t(id.slot) << 32) | id.generation; }
    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
};

}  // namespace platform
