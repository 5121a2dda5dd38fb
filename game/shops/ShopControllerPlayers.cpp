#include "game/shops/ShopControllerPlayers.h"

#include <algorithm>
#include <string>
#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"

#include "game/flow/Helpers.h"
#include "game/flow/Leaderboard.h"
#include "game/lang/Language.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/ColorWorker.h"
#include "game/shops/PromoPlayer.h"
#include "game/shops/ShopLookup.h"
#include "game/state/StaticParams.h"
#include "platform/anim/Animator.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/games/GamesServices.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using platform::StoredValues;

namespace {

// Negative entries in list_price are not amounts: they say that the character is obtained through
// the promoted app, crystals or keys.
constexpr int32_t kPromoApp = -1, kCrystals = -2, kKeys = -3;
// The price of any crystal character, kept here because its list_price entry holds only the
// marker.
constexpr int32_t kCrystalPrice = 5;
constexpr float kStepFreeze = 1.5f;
constexpr float kFailureTextSeconds = 3;
constexpr float kHiddenX = 10;  // where the characters not on show wait

void SetShown(const platform::ObjectRef& o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

platform::Animator* AnimatorOf(platform::SceneObject& character) {
    return character.GetBehaviourInChildren<platform::Animator>(true);
}

}  // namespace

void ShopControllerPlayers::OnCreate() {
    // ColorWorker reaches the character on show through this instance.
    instance = this;
    buttonNext = Helpers::Find<platform::Button>("ButtonNext_players");
    buttonPrevious = Helpers::Find<platform::Button>("ButtonPrev_players");
    buttonRatingInMenu = Helpers::Find<platform::Button>("RatingInMenu");
    gobuttonBuy = Helpers::Find("ButtonBuy_players");
    if (gobuttonBuy) buttonBuy = gobuttonBuy->GetBehaviour<platform::Button>();
    goShopUI = Helpers::Find("PanelShopPlayers");
    goButtonPlay = Helpers::Find("ButtonPlay_players");
    textPrice = Helpers::Find<platform::Text>("TextPrice_players");
    textMoney = Helpers::Find<platform::Text>("TextMoney_players");
    // The division is between integers, so a width of 1920 gives font sizes 54 and 76.
    int width = platform::Device::ScreenWidth();
    if (textMoney) textMoney->fontSize = float(width / 35);
    if (textPrice) textPrice->fontSize = float(width / 25);
    colorWorker = Object().GetBehaviour<ColorWorker>();
}

void ShopControllerPlayers::OnFirstFrame() {
    if (auto* quality = Helpers::Find<platform::Button>("ButtonQuality"))
        quality->onClick.Connect(this, &ShopControllerPlayers::ToggleShadows);
    // The arrows are crossed on purpose: the one called Next steps back through the list.
    if (buttonNext) buttonNext->onClick.Connect(this, &ShopControllerPlayers::Previous);
    if (buttonPrevious) buttonPrevious->onClick.Connect(this, &ShopControllerPlayers::Next);
    if (buttonBuy) buttonBuy->onClick.Connect(this, &ShopControllerPlayers::Buy);
    if (buttonRatingInMenu)
        buttonRatingInMenu->onClick.Connect(this, &ShopControllerPlayers::ShowLeaderboard);
}

void ShopControllerPlayers::OnFrame() {
    int32_t money = StoredValues::GetInt("money");
    // The label is rewritten only when the amount differs from the last one shown, which lets
    // purchases and rewards made elsewhere appear without a call to this class.
    if (money != shownMoney_ && textMoney) {
        textMoney->text = std::to_string(money);
        shownMoney_ = money;
    }
    if (!isShopActiveNow) return;
    // The character stepped away from runs off toward its target.
    float step = positionDamping * platform::Time::DeltaTime();
    // Both lengths bound the loop, because StartShopPlayers can activate the shop before InitShop
    // has filled list_Positions.
    for (size_t i = 0; i < list_Players.size() && i < list_Positions.size(); ++i) {
        platform::SceneObject* character = list_Players[i].Get();
        if (!character || !character->ActiveInHierarchy()) continue;
        glm::vec3 p = character->Position();
        if (p.x == list_Positions[i]) continue;
        p.x = platform::MoveTowards(p.x, list_Positions[i], step);
        character->SetPosition(p);
    }
}

// Opens the shop. The order matters: the index is settled before the price is refreshed, and the
// show spot is read before the characters are moved.
void ShopControllerPlayers::InitShop() {
    isShopActiveNow = true;
    StartShopPlayers();
    SetShown(goShopUI, true);
    SetShown(goButtonPlay, true);
    if (list_Players.empty() || !list_Players[0]) return;
    // The first character counts as owned from here on, so there is one to play without buying.
    StoredValues::SetInt(list_Players[0]->Name(), 1);
    int32_t count = int32_t(list_Players.size());
    // Keeps a stored index inside the list: with four characters a stored 9 becomes 3.
    sliderCounter = std::clamp(StoredValues::GetInt("sliderCounter"), 0, count - 1);
    // StartShopPlayers has already refreshed the text, but with the index from before the line
    // above.
    RefreshPriceText();
    RemoveAddRigidbodies();
    list_Positions.assign(list_Players.size(), 0);
    for (auto& character : list_Players)
        SetShown(character, true);
    // The first character's place serves as the show spot; the loop below may move that character,
    // so its coordinates are taken first.
    glm::vec3 first = list_Players[0]->Position();
    defaultZposition = first.z;
    defaultXposition = first.x;
    for (int32_t i = 0; i < count; ++i) {
        // Target and position get the same x, so OnFrame leaves everyone still until the first
        // step.
        list_Positions[size_t(i)] = i == sliderCounter ? defaultXposition : kHiddenX;
        if (platform::SceneObject* character = list_Players[size_t(i)].Get())
            character->SetPosition({list_Positions[size_t(i)], character->Position().y, defaultZposition});
    }
}

void ShopControllerPlayers::StartShopPlayers() {
    RemoveAddRigidbodies();
    for (auto& ref : list_Players) {
        platform::SceneObject* character = ref.Get();
        if (!character) continue;
        character->SetActive(true);
        // Colours are restored part by part, and only when a ColorWorker sits on the same object.
        if (colorWorker)
            for (const char* part : {"body", "hair", "tail"})
                colorWorker->ApplyStartColor(*character, part);
    }
    SetShown(goShopUI, true);
    SetShown(goButtonPlay, true);
    isShopActiveNow = true;
    RefreshPriceText();
}

// Leaves the shop: only the chosen character stays active, turned back to its unrotated pose, and
// its index is stored.
void ShopControllerPlayers::HideOtherPlayers() {
    for (size_t i = 0; i < list_Players.size(); ++i) {
        platform::SceneObject* character = list_Players[i].Get();
        if (!character) continue;
        if (int32_t(i) == sliderCounter)
            character->SetLocalRotation(glm::quat(1, 0, 0, 0));
        else
            character->SetActive(false);
    }
    SetShown(goShopUI, false);
    SetShown(goButtonPlay, false);
    Select();
    RemoveAddRigidbodies();
    // The chosen character's PlayerMoveVer3 becomes the player that StaticParams holds.
    if (sliderCounter >= 0 && size_t(sliderCounter) < list_Players.size() && list_Players[sliderCounter])
        StaticParams::player = list_Players[sliderCounter]->GetBehaviour<PlayerMoveVer3>();
    isShopActiveNow = false;
}

void ShopControllerPlayers::Select() {
    // An unchanged choice causes neither a write nor a save.
    if (StoredValues::GetInt("player") == sliderCounter) return;
    StoredValues::SetInt("player", sliderCounter);
    StoredValues::Save();
}

// Flips the physics bodies of the whole list: if the first character has one they are removed,
// otherwise each character lacking one gets it, with rotation frozen. As it flips instead of
// setting a state, the result depends on the calls before it.
void ShopControllerPlayers::RemoveAddRigidbodies() {
    if (list_Players.empty() || !list_Players[0]) return;
    bool remove = list_Players[0]->GetBehaviour<platform::Rigidbody>() != nullptr;
    for (auto& ref : list_Players) {
        platform::SceneObject* character = ref.Get();
        if (!character) continue;
        if (remove) {
            platform::Objects::Destroy(character->GetBehaviour<platform::Rigidbody>());
        } else if (!character->GetBehaviour<platform::Rigidbody>()) {
            character->AddBehaviour<platform::Rigidbody>()->freezeRotation = true;
        }
    }
}

void ShopControllerPlayers::Next() {
    Step(+1);
}

void ShopControllerPlayers::Previous() {
    Step(-1);
}

// Sends the shown character off to one side and puts its neighbour in the list on the show spot at
// once. Only the outgoing one travels, moved by OnFrame toward its new target.
void ShopControllerPlayers::Step(int direction) {
    int32_t count = int32_t(list_Players.size());
    // The sizes agree once InitShop has run; until then the arrows do nothing.
    if (count == 0 || list_Positions.size() != list_Players.size()) return;
    if (platform::SceneObject* outgoing = list_Players[size_t(sliderCounter)].Get()) {
        // The shown character's target is the show spot, so this puts it distanceBetween to the
        // side of the step, and the 90 degree turn below takes its sign from the same direction.
        list_Positions[size_t(sliderCounter)] += float(direction) * distanceBetween;
        if (auto* animator = AnimatorOf(*outgoing)) animator->Play("Run");
        outgoing->SetLocalEulerAngles({0, 90.0f * float(direction), 0});
    }
    // Adding count keeps the sum from going negative: with five characters, -1 from index 0 gives
    // 4 and +1 from index 4 gives 0.
    sliderCounter = (sliderCounter + direction + count) % count;
    // Replaces the target left over from when this character last ran off; otherwise OnFrame would
    // pull it away again.
    list_Positions[size_t(sliderCounter)] = defaultXposition;
    if (platform::SceneObject* incoming = list_Players[size_t(sliderCounter)].Get()) {
        glm::vec3 p = incoming->Position();
        incoming->SetPosition({defaultXposition, p.y, p.z});
        incoming->SetLocalRotation(glm::quat(1, 0, 0, 0));
        if (auto* animator = AnimatorOf(*incoming)) animator->Play("burrowUp");
    }
    RefreshPriceText();
    // An earlier freeze still running would switch the arrows back on too soon for this step.
    StopRoutine(Freezer);
    Freezer = StartRoutine(FreezeButtons());
}

platform::Routine ShopControllerPlayers::FreezeButtons() {
    if (buttonNext) buttonNext->interactable = false;
    if (buttonPrevious) buttonPrevious->interactable = false;
    co_await platform::WaitSeconds(kStepFreeze);
    if (buttonNext) buttonNext->interactable = true;
    if (buttonPrevious) buttonPrevious->interactable = true;
}

// Null for an empty list, an index out of range or a character that is gone; callers test for it.
platform::SceneObject* ShopControllerPlayers::Shown() const {
    if (sliderCounter < 0 || size_t(sliderCounter) >= list_Players.size()) return nullptr;
    return list_Players[size_t(sliderCounter)].Get();
}

// A character without an entry in list_price costs 0. A negative index turns into a huge unsigned
// number and also ends up as 0.
int32_t ShopControllerPlayers::PriceShown() const {
    return size_t(sliderCounter) < list_price.size() ? list_price[size_t(sliderCounter)] : 0;
}

// Reaches the buttons through their PromoPlayer, since this class keeps no reference to them.
void ShopControllerPlayers::HideEveryGetFreeButton() {
    for (PromoPlayer* promo : platform::Objects::FindAllOfType<PromoPlayer>())
        promo->SetActiveFalseButtonGetFree(false);
}

void ShopControllerPlayers::ShowBuyIcon(bool crystal) {
    if (!gobuttonBuy) return;
    if (platform::SceneObject* coin = gobuttonBuy->FindChild("Coin")) coin->SetActive(!crystal);
    if (platform::SceneObject* gem = gobuttonBuy->FindChild("Crystal")) gem->SetActive(crystal);
}

// Redraws the price area for the character on show, so it must follow each change of
// sliderCounter, of ownership or of the amounts it displays.
void ShopControllerPlayers::RefreshPriceText() {
    int32_t money = StoredValues::GetInt("money");
    SetText(textMoney, std::to_string(money));
    shownMoney_ = money;
    platform::SceneObject* character = Shown();
    if (!character) return;
    // Ownership is tested before the price, so a bought character shows the play button whatever
    // its list_price entry says.
    if (StoredValues::GetInt(character->Name()) != 0) {
        SetText(textPrice, "");
        SetShown(gobuttonBuy, false);
        SetShown(goButtonPlay, true);
        // The promotion's button would otherwise stay up beside the play button.
        HideEveryGetFreeButton();
        return;
    }
    int32_t price = PriceShown();
    ShowBuyIcon(price == kCrystals);
    // The marker values pass through here too; for keys and crystals the switch below replaces
    // this text.
    if (price == kPromoApp)
        SetText(textPrice, Language::Translate(TextMessage::GetFree));
    else
        SetText(textPrice, Language::Translate(TextMessage::price) + "\n" + std::to_string(price));
    switch (price) {
        case kKeys:
            SetShown(gobuttonBuy, false);
            // Playable from 100 keys upward; the keys are only counted here, not spent.
            SetShown(goButtonPlay, StoredValues::GetInt("keys") > 99);
            SetText(textPrice, Language::Translate(TextMessage::collect100Keys));
            HideEveryGetFreeButton();
            break;
        case kCrystals:
            SetShown(gobuttonBuy, true);
            SetShown(goButtonPlay, false);
            SetText(textPrice, Language::Translate(TextMessage::crystalsNeed) + " " +
                                   std::to_string(kCrystalPrice) + "\n" +
                                   Language::Translate(TextMessage::crystalsHave) + " " +
                                   std::to_string(StoredValues::GetInt("CountCrystals")));
            HideEveryGetFreeButton();
            break;
        case kPromoApp: {
            SetShown(gobuttonBuy, false);
            PromoPlayer* promo = character->GetBehaviour<PromoPlayer>();
            // Being installed is not stored as ownership, so it is asked again at each refresh,
            // and the get-free and play buttons are shown in turn. A character without a
            // PromoPlayer counts as not installed.
            bool installed = promo && promo->IsAppInstalled(promo->bundleID);
            if (promo) promo->SetActiveFalseButtonGetFree(!installed);
            SetShown(goButtonPlay, installed);
            break;
        }
        default:
            SetShown(gobuttonBuy, true);
            SetShown(goButtonPlay, false);
            HideEveryGetFreeButton();
            break;
    }
}

// Runs after a failure message and reads the state afresh, so if the player has stepped on
// meanwhile, the text is that of the character now on show.
void ShopControllerPlayers::DefaultText() {
    RefreshPriceText();
}

// Takes the price in crystals or coins, then marks the character as owned. A shortfall returns
// before anything is stored.
void ShopControllerPlayers::Buy() {
    platform::SceneObject* character = Shown();
    if (!character) return;
    int32_t price = PriceShown();
    if (price == kCrystals) {
        int32_t crystals = StoredValues::GetInt("CountCrystals");
        // Exactly five crystals are enough and leave 0.
        if (crystals < kCrystalPrice) {
            SetText(textPrice, Language::Translate(TextMessage::notEnoughCrystals));
            CallLater(&ShopControllerPlayers::DefaultText, kFailureTextSeconds);
            return;
        }
        StoredValues::SetInt("CountCrystals", crystals - kCrystalPrice);
    } else {
        int32_t money = StoredValues::GetInt("money");
        if (money < price) {
            SetText(textPrice, Language::Translate(TextMessage::notEnoughMoney));
            CallLater(&ShopControllerPlayers::DefaultText, kFailureTextSeconds);
            return;
        }
        StoredValues::SetInt("money", money - price);
    }
    StoredValues::SetInt(character->Name(), 1);
    // Saved after both writes, so the payment and the ownership go into the same save.
    StoredValues::Save();
    SoundEffectsController::Play_By_Name(UiSounds::kPurchase);
    RefreshPriceText();
}

// Recolours the character on show from the picker's present colour, without waiting for the picker
// to change.
void ShopControllerPlayers::OnTextureSetColorPressed() {
    if (platform::SceneObject* character = Shown(); character && colorWorker)
        colorWorker->DefineAndApplyColor(*character);
}

void ShopControllerPlayers::ToggleShadows() {
    auto* light = Helpers::Find<platform::Light>("Directional Light");
    if (!light) return;
    // Any mode other than None is switched to None, and from None it goes to Soft.
    light->shadows = light->shadows == platform::ShadowMode::None ? platform::ShadowMode::Soft
                                                                  : platform::ShadowMode::None;
}

void ShopControllerPlayers::ShowLeaderboard() {
    ShowBestScoreOnLeaderboard();
}

void ShopControllerPlayers::Register() {
    platform::TypeRegistry::Register<ShopControllerPlayers>("ShopControllerPlayers")
        .Field("positionDamping", &ShopControllerPlayers::positionDamping)
        .Field("distanceBetween", &ShopControllerPlayers::distanceBetween)
        .Field("list_price", &ShopControllerPlayers::list_price)
        .Field("list_Players", &ShopControllerPlayers::list_Players)
        .Statics(&instance);
}
