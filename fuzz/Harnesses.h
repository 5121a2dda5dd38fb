// One entry point per parser of outside input, each taking arbitrary bytes: what the fuzz targets
// run, and what the ordinary test suite replays over the kept inputs. A harness returns normally
// for any input; a crash, a sanitizer report or a hang is the finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

using Harness = void (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;  // also the folder of its seeds and kept inputs
    Harness run;
};

const std::vector<Target>& Targets();
Harness Find(std::string_view name);

}  // namespace fuzz
