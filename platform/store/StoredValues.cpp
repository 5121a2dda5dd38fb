#include "platform/store/StoredValues.h"

#include <memory>

namespace platform {
namespace {

// Never destroyed: a store flushing from a static destructor could outlive the log it reports to.
// Whatever an open store holds at exit without Close was flushed at the end of the last frame.
std::unique_ptr<Store>& CurrentSlot() {
    static auto* slot = new std::unique_ptr<Store>();
    return *slot;
}

}  // namespace

bool StoredValues::Open(const std::filesystem::path& file) {
    auto& slot = CurrentSlot();
    slot.reset();
    slot = std::make_unique<Store>(file);
    return slot->HasFile();
}

void StoredValues::Close() {
    CurrentSlot().reset();
}

Store& StoredValues::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<Store>();
    return *slot;
}

}  // namespace platform
