// One row of the bonus-upgrade shop: the bonus it upgrades, its level marks, the label of its buy
// button, and the price and duration tables of the bonus.
#pragma once

#include <string>
#include <vector>

#include "game/shops/OnBonusForShop.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

struct BonusesButtonsParams {
    std::string bonusName;
    std::vector<platform::ObjectRef> list_levels;
    platform::Ref<platform::Text> textPrice;
    platform::Ref<OnBonusForShop> thisItem_OnBonusForShop;
};
