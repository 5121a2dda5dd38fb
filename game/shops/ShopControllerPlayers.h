// The character shop: shows the characters one at a time in front of the camera, steps through them,
// tells what each costs, buys it with coins or crystals, and hands the one on show to the run. It also
// wires the panel's quality button (scene shadows) and rating button (leaderboard).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class ColorWorker;

class ShopControllerPlayers : public platform::Behaviour {
  public:
    static inline platform::Ref<ShopControllerPlayers> instance;

    float positionDamping = 4;  // units per second
    float distanceBetween = 6;
    bool isShopActiveNow = false;
    float defaultZposition = 0, defaultXposition = 0;
    platform::Ref<platform::Button> buttonNext, buttonPrevious, buttonBuy, buttonRatingInMenu;
    platform::ObjectRef gobuttonBuy, goShopUI, goButtonPlay;
    platform::Ref<platform::Text> textPrice, textMoney;
    std::vector<int32_t> list_price{0, 10000, 15000, -2, -3, 20000, 25000, 30000, 35000};
    std::vector<platform::ObjectRef> list_Players;
    std::vector<float> list_Positions;
    int32_t sliderCounter = 0;
    platform::Ref<ColorWorker> colorWorker;
    platform::RoutineHandle Freezer;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void InitShop();
    void StartShopPlayers();
    void HideOtherPlayers();
    void Next();
    void Previous();
    void Buy();
    void Select();
    void RefreshPriceText();
    void DefaultText();
    void RemoveAddRigidbodies();
    void OnTextureSetColorPressed();
    platform::Routine FreezeButtons();

    static void Register();

  private:
    void Step(int direction);
    void ToggleShadows();
    void ShowLeaderboard();
    void HideEveryGetFreeButton();
    // The buy button shows the currency of the price on show.
    void ShowBuyIcon(bool crystal);
    platform::SceneObject* Shown() const;
    int32_t PriceShown() const;
    int32_t shownMoney_ = -1;
};
