#include "platform/store/HostStorage.h"

namespace platform {

bool HostStorage::Keeps() {
    return true;
}

void HostStorage::Wrote(const std::filesystem::path&) {}

bool HostStorage::CopiesWholeFiles() {
    return false;
}

}  // namespace platform
