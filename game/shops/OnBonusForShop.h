// Shop data on each power-up template: the coin price and the stored duration of each upgrade level.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"

class OnBonusForShop : public platform::Behaviour {
  public:
    std::vector<int32_t> prices;       // prices[L]: raising the level from L to L + 1
    std::vector<int32_t> valuesToAdd;  // valuesToAdd[L]: the duration in seconds that purchase stores
    float YposInShop = 0;

    static void Register();
};
