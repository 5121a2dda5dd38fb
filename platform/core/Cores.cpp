#include "platform/core/Cores.h"

#include <sched.h>

#include <thread>

namespace platform {

size_t UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) return size_t(count);
    }
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

}  // namespace platform
