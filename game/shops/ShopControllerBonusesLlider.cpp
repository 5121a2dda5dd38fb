#include "game/shops/ShopControllerBonusesLlider.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/shops/ShopLookup.h"
#include "platform/core/Objects.h"
#include "platform/core/TextUtil.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using platform::StoredValues;

namespace {

constexpr float kNoMoneySeconds = 3;

// "magnet" gives "magnet_level"; the bare name already holds the duration, so the suffix keeps the
// two values apart.
std::string LevelKey(const std::string& name) {
    return name + "_level";
}

}  // namespace

void ShopControllerBonusesLlider::Initialize_Awake() {
    // goShopUI doubles as the built flag: a second call stops here, which prevents duplicate rows
    // and doubly connected buttons. If the panel is not found it stays unset and the next call
    // tries again.
    if (goShopUI) return;
    platform::SceneObject* panel = Helpers::Find("PanelShopBonuses");
    if (!panel) return;
    goShopUI = panel;
    panel->SetActive(true);
    TextPrice_bonuses = Helpers::Find<platform::Text>("TextMoney_bonuses");
    for (const std::string& name : list_bonusesNames) {
        BonusesButtonsParams row;
        row.bonusName = name;
        if (platform::SceneObject* element = platform::Objects::Find("ShopElement_" + name)) {
            for (platform::SceneObject* child : element->Children()) {
                if (child->Name().find("Level_") != std::string::npos) {
                    row.list_levels.push_back(child);
                } else if (child->Name().find("ButtonBuy_") != std::string::npos) {
                    if (platform::SceneObject* label = child->FindChild("Text"))
                        row.textPrice = label->GetBehaviour<platform::Text>();
                    if (auto* button = child->GetBehaviour<platform::Button>()) InitializeButton(*button);
                }
            }
        }
        // Bonus names are the power-ups' duration keys, which differ from the template names in case.
        if (platform::SceneObject* source = ShopLookup::TemplateIgnoringCase("RoadElements", name))
            row.thisItem_OnBonusForShop = source->GetBehaviour<OnBonusForShop>();
        // The row is kept even when its element or template was not found; RefreshPanel and Buy
        // test the references before using them.
        list_BonusesButtonsParams.push_back(std::move(row));
    }
}

// The bonus is worked out at click time from the parent's name: "ShopElement_CoinsX2" cut after
// its first underscore gives "CoinsX2". The handler holds references instead of plain pointers, so
// it can tell when the shop or the button is gone.
void ShopControllerBonusesLlider::InitializeButton(platform::Button& button) {
    platform::Ref<ShopControllerBonusesLlider> self(this);
    platform::ObjectRef buttonObject(&button.Object());
    button.onClick.Connect([self, buttonObject] {
        if (!self || !buttonObject || !buttonObject->Parent()) return;
        const std::string& parent = buttonObject->Parent()->Name();
        size_t cut = parent.find('_');
        self->Buy(cut == std::string::npos ? std::string() : parent.substr(cut + 1));
    });
}

// Replaces the price source of the matching row, ignoring case; an item that matches no row
// changes nothing.
void ShopControllerBonusesLlider::AwakeStorePrices(OnBonusForShop* item) {
    if (!item) return;
    std::string name = platform::Lower(item->Object().Name());
    for (auto& row : list_BonusesButtonsParams) {
        if (platform::Lower(row.bonusName) != name) continue;
        row.thisItem_OnBonusForShop = item;
        return;
    }
}

void ShopControllerBonusesLlider::StartShopBonuses() {
    Initialize_Awake();
    if (goShopUI) goShopUI->SetActive(true);
    RefreshPanel();
}

void ShopControllerBonusesLlider::HideShop() {
    if (goShopUI) goShopUI->SetActive(false);
}

void ShopControllerBonusesLlider::RefreshPanel() {
    if (TextPrice_bonuses) TextPrice_bonuses->text = std::to_string(StoredValues::GetInt("money"));
    for (auto& row : list_BonusesButtonsParams) {
        int32_t level = StoredValues::GetInt(LevelKey(row.bonusName));
        for (size_t i = 0; i < row.list_levels.size(); ++i)
            if (row.list_levels[i]) row.list_levels[i]->SetActive(int32_t(i) < level);
        if (!row.textPrice) continue;
        const OnBonusForShop* item = row.thisItem_OnBonusForShop.Get();
        if (level >= int32_t(row.list_levels.size()))
            row.textPrice->text = Language::Translate(TextMessage::max);
        else if (item && level >= 0 && size_t(level) < item->prices.size())
            row.textPrice->text = std::to_string(item->prices[size_t(level)]);
        else
            row.textPrice->text.clear();
    }
}

void ShopControllerBonusesLlider::Buy(const std::string& name) {
    BonusesButtonsParams* row = nullptr;
    for (auto& r : list_BonusesButtonsParams)
        if (r.bonusName == name) row = &r;
    if (!row || !row->thisItem_OnBonusForShop) return;
    const OnBonusForShop& item = *row->thisItem_OnBonusForShop;
    int32_t level = StoredValues::GetInt(LevelKey(name));
    if (level < 0 || size_t(level) >= item.prices.size()) return;
    int32_t price = item.prices[size_t(level)];
    int32_t money = StoredValues::GetInt("money");
    if (money < price) {
        if (row->textPrice) row->textPrice->text = Language::Translate(TextMessage::notEnoughMoney);
        CallLater(&ShopControllerBonusesLlider::RefreshPanel, kNoMoneySeconds);
        return;
    }
    StoredValues::SetInt("money", money - price);
    if (size_t(level) < item.valuesToAdd.size()) StoredValues::SetInt(name, item.valuesToAdd[size_t(level)]);
    StoredValues::SetInt(LevelKey(name), level + 1);
    SoundEffectsController::Play_By_Name(UiSounds::kPurchase);
    StoredValues::Save();
    RefreshPanel();
}

void ShopControllerBonusesLlider::Register() {
    platform::TypeRegistry::Register<ShopControllerBonusesLlider>("ShopControllerBonusesLlider")
        .Field("list_bonusesNames", &ShopControllerBonusesLlider::list_bonusesNames);
}
