// Puts the stored values on disk at the end of every frame in which something changed: add it to an
// engine with `engine.System<StoreFlush>()`.
#pragma once

#include "platform/core/Engine.h"
#include "platform/store/StoredValues.h"

namespace platform {

struct StoreFlush : EngineSystem {
    explicit StoreFlush(Engine&) {}
    void FrameEnd() override { StoredValues::FlushIfChanged(); }
};

}  // namespace platform
