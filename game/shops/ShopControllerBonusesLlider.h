// The bonus-upgrade shop: one row per upgradable power-up with its level marks and a buy button that
// sells the next level for coins; a purchase stores the power-up's new duration. Sits on the game
// controller's object; the controller opens and hides it.
#pragma once

#include <string>
#include <vector>

#include "game/effects/PowerUps.h"
#include "game/shops/BonusesButtonsParams.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class OnBonusForShop;

class ShopControllerBonusesLlider : public platform::Behaviour {
  public:
    platform::ObjectRef goShopUI;  // set once the rows are built
    platform::Ref<platform::Text> TextPrice_bonuses;
    std::vector<std::string> list_bonusesNames = PowerUpShopNames();
    std::vector<BonusesButtonsParams> list_BonusesButtonsParams;

    void StartShopBonuses();
    void HideShop();
    void AwakeStorePrices(OnBonusForShop* item);
    void Buy(const std::string& name);
    void RefreshPanel();
    void Initialize_Awake();
    void InitializeButton(platform::Button& button);

    static void Register();
};
