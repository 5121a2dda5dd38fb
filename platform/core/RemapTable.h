// Old handle -> new handle, for the objects and behaviours of a copied tree.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Handle.h"

namespace platform {

class RemapTable {
  public:
    void Add(HandleId from, HandleId to) { map_[Key(from)] = to; }
    // An id inside the copied tree maps to its copy; any other stays as it is.
    HandleId Map(HandleId id) const {
        auto it = map_.find(Key(id));
        return it == map_.end() ? id : it->second;
    }

  private:
    static uint64_t Key(HandleId id) { return (uint64_t(id.slot) << 32) | id.generation; }
    std::unordered_map<uint64_t, HandleId> map_;
};

}  // namespace platform
