// The coin balance, stored as "money": rewards add to it without wrapping the 32-bit total.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/store/StoredValues.h"

inline void AddMoney(int32_t amount) {
    int64_t money = int64_t(platform::StoredValues::GetInt("money")) + amount;
    money = std::clamp<int64_t>(money, 0, std::numeric_limits<int32_t>::max());
    platform::StoredValues::SetInt("money", int32_t(money));
}
