#include "platform/core/ParallelFor.h"

#include <sched.h>

#include "platform/core/Threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

size_t UsableCores() {
    if constexpr (!kHasThreads) return 1;
#if defined(CPU_COUNT)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) return size_t(count);
    }
#endif
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

void ParallelFor(size_t count, const std::function<void(size_t)>& work, size_t maxThreads) {
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    size_t helpers = std::min({UsableCores(), count, std::max<size_t>(maxThreads, 1)});
    helpers = helpers > 0 ? helpers - 1 : 0;
    std::vector<std::thread> threads;
    try {
        for (size_t i = 0; i < helpers; ++i)
            threads.emplace_back(run);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are, and this one, do the rest.
    }
    run();
    for (std::thread& t : threads)
        t.join();
}

}  // namespace platform
