// A component's place in its engine's physics world. Copies made by instantiation start unlinked.
#pragma once

#include <cstdint>

namespace platform {

class PhysicsWorld;

struct WorldLink {
    static constexpr uint32_t kNone = ~0u;
    PhysicsWorld* world = nullptr;
    uint32_t index = kNone;

    WorldLink() = default;
    WorldLink(const WorldLink&) {}
    WorldLink& operator=(const WorldLink&) { return *this; }

    void Reset() {
        world = nullptr;
        index = kNone;
    }
};

}  // namespace platform
