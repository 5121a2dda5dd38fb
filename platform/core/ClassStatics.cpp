#include "platform/core/ClassStatics.h"

#include <vector>

namespace platform {
namespace {

struct Kept {
    const void* key;
    std::function<void()> restore;
};

std::vector<Kept>& AllKept() {
    static std::vector<Kept> kept;
    return kept;
}

}  // namespace

bool ClassStatics::Known(const void* key) {
    for (auto& k : AllKept())
        if (k.key == key) return true;
    return false;
}

void ClassStatics::Add(const void* key, std::function<void()> restore) {
    AllKept().push_back({key, std::move(restore)});
}

void ClassStatics::RestoreAll() {
    // In reverse: state registered later may hold on to state registered earlier.
    auto& kept = AllKept();
    for (size_t i = kept.size(); i-- > 0;)
        kept[i].restore();
}

}  // namespace platform
