// The libFuzzer entry point of one target; which one is chosen when the file is compiled.
#include <cstdlib>

#include "fuzz/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Harness run = fuzz::Find(SPRINTWAY_FUZZ_TARGET);
    if (!run) std::abort();
    run(data, size);
    return 0;
}
