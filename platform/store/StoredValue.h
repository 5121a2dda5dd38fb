// One stored value: its kind and its payload. The in-memory store and its file both speak it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The numbers are what the file holds; never renumber.
enum class StoredKind : std::uint8_t { Int = 1, Float = 2, String = 3 };

struct StoredValue {
    StoredKind kind = StoredKind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

}  // namespace platform
