// A power-up's duration in whole seconds, as the upgrade shop stores it; a fresh install has none
// yet, so the default is stored first.
#pragma once

#include <cstdint>
#include <string_view>

int32_t StoredDuration(std::string_view key, int32_t defaultSeconds);
