/*
 * Treats a stored 0 as unset and writes the default over it before reading back.
 */
#include "game/effects/StoredDuration.h"

#include "platform/store/StoredValues.h"

int32_t StoredDuration(std::string_view key, int32_t defaultSeconds) {
    if (platform::StoredValues::GetInt(key) == 0) platform::StoredValues::SetInt(key, defaultSeconds);
    return platform::StoredValues::GetInt(key);
}
