// The two shops on the fixture scene "Shops" (both panel templates on a canvas, six stand-in
// characters, the shops' behaviours), driven by clicks as a player would, checked on what the panels
// show and what is stored.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/shops/OnBonusForShop.h"
#include "game/shops/ShopControllerBonusesLlider.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/shops/ShopLookup.h"
#include "platform/core/Objects.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

using platform::StoredValues;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Must match the fixture scene, which names its characters player0 to player5; the index in that
// name is also the index in the shop's list and in the stored ownership keys.
constexpr int kCharacters = 6;

GameOptions ShopOptions() {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    return options;
}

// What the loading routine does: the characters in catalogue order, then InitShop.
ShopControllerPlayers& OpenCharacterShop(GameHarness& game) {
    // EXPECT is used because the ASSERT macros return without a value and can't stand in a
    // function that returns a reference. If the scene or the shop is missing, the lines below
    // still run.
    EXPECT_TRUE(game.Start("Shops"));
    game.Step();
    ShopControllerPlayers* shop = ShopControllerPlayers::instance.Get();
    EXPECT_NE(shop, nullptr);
    // The position in the list decides how a character is sold: 1 costs coins, 3 crystals, 4 needs
    // keys and 5 is the promotion. The list has to be complete before InitShop, which places the
    // characters and shows the first.
    for (int i = 0; i < kCharacters; ++i)
        shop->list_Players.push_back(Helpers::Find("player" + std::to_string(i)));
    shop->InitShop();
    game.Step();
    return *shop;
}

// Returns the shop opened, with known prices and a refreshed panel, so tests can click its buy
// buttons straight away.
ShopControllerBonusesLlider& OpenBonusShop(GameHarness& game) {
    EXPECT_TRUE(game.Start("Shops"));
    game.Step();
    auto* shop = Helpers::Find<ShopControllerBonusesLlider>("GameController");
    EXPECT_NE(shop, nullptr);
    shop->StartShopBonuses();
    // The fixture's price tables, whatever the power-up templates carry.
    for (platform::SceneObject* item : Helpers::Find("ShopItems")->Children())
        shop->AwakeStorePrices(item->GetBehaviour<OnBonusForShop>());
    // The prices were replaced after the shop had opened, so the labels have to be written again
    // from the new tables.
    shop->RefreshPanel();
    game.Step();
    return *shop;
}

// The harness isn't used, since the lookup goes through Helpers. A missing label yields a text
// with its name in it, which makes the failed comparison say what was not found.
std::string TextOf(GameHarness&, const std::string& name) {
    auto* text = Helpers::Find<platform::Text>(name);
    return text ? text->text : "<no text " + name + ">";
}

// True only if the object and its parents are active. A missing object also counts as not shown,
// so a false answer doesn't tell absent from hidden.
bool Shown(const std::string& name) {
    platform::SceneObject* o = Helpers::Find(name);
    return o && o->ActiveInHierarchy();
}

std::string CoinPrice(int price) {
    return Language::Translate(TextMessage::price) + "\n" + std::to_string(price);
}

// Steps forward (through the button that runs Next) to a character, waiting out the freeze each time.
void StepTo(GameHarness& game, ShopControllerPlayers& shop, int index) {
    // The step wraps, so an index below the current one is reached by going round: from 5 to 0 is
    // one step. The index must lie between 0 and 5 or the loop never ends. The wait of 1.6 s
    // outlasts the 1.5 s freeze, within which a click would be refused.
    while (shop.sliderCounter != index) {
        game.Click("ButtonPrev_players");
        game.StepSeconds(1.6f);
    }
}

}  // namespace

TEST(CharacterShop, AFreshInstallOwnsAndShowsTheFirstCharacterReadyToPlay) {
    GameHarness game(ShopOptions());
    ShopControllerPlayers& shop = OpenCharacterShop(game);

    // Ownership is a stored 1 under "player" plus the index. The first character has it without a
    // purchase, which is why Play is shown and the price is empty.
    EXPECT_EQ(StoredValues::GetInt("player0"), 1);
    EXPECT_EQ(shop.sliderCounter, 0);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), "");
    EXPECT_TRUE(Shown("ButtonPlay_players"));
    EXPECT_FALSE(Shown("ButtonBuy_players"));
    EXPECT_EQ(TextOf(game, "TextMoney_players"), "0");
    ASSERT_TRUE(shop.goShopUI && shop.textPrice && shop.textMoney);
    EXPECT_FALSE(shop.goShopUI->IsTemplate()) << "the scene's panel, not the template it was copied from";
    // Integer division drops the fraction: 1280 / 35 gives 36 and 1280 / 25 gives 51.
    EXPECT_EQ(shop.textMoney->fontSize, 1280 / 35);
    EXPECT_EQ(shop.textPrice->fontSize, 1280 / 25);
    for (int i = 0; i < kCharacters; ++i) {
        platform::SceneObject* character = shop.list_Players[size_t(i)].Get();
        // Characters not on show stay active and are parked at x = 10 instead of being hidden, so
        // position tells which one is presented.
        EXPECT_TRUE(character->ActiveInHierarchy());
        EXPECT_EQ(character->GetBehaviour<platform::Rigidbody>(), nullptr) << "no bodies inside the shop";
        EXPECT_FLOAT_EQ(character->Position().x, i == 0 ? 0.0f : 10.0f) << character->Name();
    }
    // The store is changed behind the shop's back, with no refresh call, so only a per-frame
    // update can bring the new balance to the label.
    StoredValues::SetInt("money", 420);
    game.Step();
    EXPECT_EQ(TextOf(game, "TextMoney_players"), "420") << "the balance follows the store every frame";
    EXPECT_TRUE(game.Errors().empty());
}

TEST(CharacterShop, StepsWrapBothWaysAndASecondStepWithinTheFreezeIsRefused) {
    GameHarness game(ShopOptions());
    ShopControllerPlayers& shop = OpenCharacterShop(game);
    platform::SceneObject* first = shop.list_Players[0].Get();

    game.Click("ButtonNext_players");  // crossed: steps back
    EXPECT_EQ(shop.sliderCounter, kCharacters - 1) << "back from the first shows the last";
    EXPECT_FLOAT_EQ(shop.list_Players[kCharacters - 1]->Position().x, 0);
    // A turn of -90 degrees reads as 270 here. The incoming character is put at x = 0 at once,
    // while the outgoing one turns and then runs off over time.
    EXPECT_NEAR(first->EulerAngles().y, 270, 0.01f) << "the outgoing one turns toward its side";
    EXPECT_FALSE(shop.buttonNext->interactable);
    EXPECT_FALSE(shop.buttonPrevious->interactable);
    game.Click("ButtonPrev_players");
    EXPECT_EQ(shop.sliderCounter, kCharacters - 1) << "a second step within 1.5 s does nothing";

    game.StepSeconds(0.5f);
    // The run began with the click, before the half second: 4 units a second gives 2 units for
    // that time, plus two more frames, about 0.13 at 60 frames a second.
    EXPECT_NEAR(first->Position().x, -4 * 0.5f - 4 * 2 * GameHarness::kFrame, 0.1f)
        << "it runs off at positionDamping units a second";
    // Together the waits now reach 1.5 s since the step, so the freeze is over and both buttons
    // answer again.
    game.StepSeconds(1.0f);
    EXPECT_TRUE(shop.buttonNext->interactable && shop.buttonPrevious->interactable);
    game.StepSeconds(1.0f);
    // At 4 units a second it would be some 10 units away by now; the limit of 6 was reached after
    // 1.5 s.
    EXPECT_FLOAT_EQ(first->Position().x, -6) << "and stops at distanceBetween";

    // Stepping forward brings the first character back from where it ran to, and it must be both
    // centred and facing front again, with nothing left of its turn.
    game.Click("ButtonPrev_players");
    EXPECT_EQ(shop.sliderCounter, 0) << "forward from the last shows the first";
    EXPECT_FLOAT_EQ(first->Position().x, 0);
    EXPECT_NEAR(first->EulerAngles().y, 0, 0.01f);
    game.StepSeconds(1.6f);
    game.Click("ButtonPrev_players");
    EXPECT_EQ(shop.sliderCounter, 1);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), CoinPrice(100));
    EXPECT_TRUE(Shown("ButtonBuy_players"));
    EXPECT_FALSE(Shown("ButtonPlay_players"));
}

TEST(CharacterShop, CoinsBuyWithExactlyThePriceAndOneShortSaysSoForThreeSeconds) {
    GameHarness game(ShopOptions());
    ShopControllerPlayers& shop = OpenCharacterShop(game);
    StepTo(game, shop, 1);

    // One coin below the price of 100, to pin the comparison at its edge; the exact price is tried
    // further down.
    StoredValues::SetInt("money", 99);
    game.Click("ButtonBuy_players");
    EXPECT_EQ(TextOf(game, "TextPrice_players"), Language::Translate(TextMessage::notEnoughMoney));
    // The two waits enclose the three seconds: the message is still there at 2.8 s, and the price
    // is back at 3.1 s.
    game.StepSeconds(2.8f);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), Language::Translate(TextMessage::notEnoughMoney));
    game.StepSeconds(0.3f);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), CoinPrice(100));
    // A refusal must leave both the balance and the ownership as they were.
    EXPECT_EQ(StoredValues::GetInt("money"), 99);
    EXPECT_EQ(StoredValues::GetInt("player1"), 0);

    StoredValues::SetInt("money", 100);
    // The balance equal to the price is enough, and 100 - 100 leaves 0. The purchase also switches
    // the buttons over to Play without leaving the character.
    game.Click("ButtonBuy_players");
    EXPECT_EQ(StoredValues::GetInt("money"), 0);
    EXPECT_EQ(StoredValues::GetInt("player1"), 1);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), "");
    EXPECT_EQ(TextOf(game, "TextMoney_players"), "0");
    EXPECT_FALSE(Shown("ButtonBuy_players"));
    EXPECT_TRUE(Shown("ButtonPlay_players"));
}

TEST(CharacterShop, CrystalsBuyOnlyWithFiveAndLeaveTheCoinsAlone) {
    GameHarness game(ShopOptions());
    ShopControllerPlayers& shop = OpenCharacterShop(game);
    // Set before stepping to the character, because the price text it shows on arrival includes
    // the crystals in hand.
    StoredValues::SetInt("CountCrystals", 4);
    StoredValues::SetInt("money", 1000);
    StepTo(game, shop, 3);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), Language::Translate(TextMessage::crystalsNeed) + " 5\n" +
                                                     Language::Translate(TextMessage::crystalsHave) + " 4");
    EXPECT_TRUE(Shown("ButtonBuy_players"));
    EXPECT_TRUE(shop.gobuttonBuy->FindChild("Crystal")->ActiveSelf()) << "priced in crystals";
    EXPECT_FALSE(shop.gobuttonBuy->FindChild("Coin")->ActiveSelf());

    // The 1000 coins must not help: four crystals out of the five needed is a refusal in crystals,
    // with its own message.
    game.Click("ButtonBuy_players");
    EXPECT_EQ(TextOf(game, "TextPrice_players"), Language::Translate(TextMessage::notEnoughCrystals));
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 4);

    StoredValues::SetInt("CountCrystals", 5);
    // No time is waited after the refusal, so this also shows that a purchase goes through while
    // the message is still up.
    game.Click("ButtonBuy_players");
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 0);
    EXPECT_EQ(StoredValues::GetInt("money"), 1000);
    EXPECT_EQ(StoredValues::GetInt("player3"), 1);
    EXPECT_TRUE(Shown("ButtonPlay_players"));
}

// Neither character is bought. Whether they can be played is worked out from a condition, the key
// count or the installed app, each time the panel is refreshed.
TEST(CharacterShop, KeyAndPromotionCharactersPlayOnlyWhileTheirConditionHolds) {
    GameHarness game(ShopOptions());
    ShopControllerPlayers& shop = OpenCharacterShop(game);
    StoredValues::SetInt("keys", 99);
    StepTo(game, shop, 4);
    EXPECT_EQ(TextOf(game, "TextPrice_players"), Language::Translate(TextMessage::collect100Keys));
    EXPECT_FALSE(Shown("ButtonBuy_players"));
    EXPECT_FALSE(Shown("ButtonPlay_players")) << "99 keys";
    StoredValues::SetInt("keys", 100);
    // The shop stays on the same character, so the refresh is asked for directly; the buttons are
    // then decided from the new count of 100.
    shop.RefreshPriceText();
    EXPECT_TRUE(Shown("ButtonPlay_players")) << "100 keys";
    // Reaching 100 keys writes no ownership, so the right to play rests on the key count alone.
    EXPECT_EQ(StoredValues::GetInt("player4"), 0) << "never owned";

    StepTo(game, shop, 5);  // the promoted app is not installed
    EXPECT_EQ(TextOf(game, "TextPrice_players"), Language::Translate(TextMessage::GetFree));
    EXPECT_TRUE(Shown("ButtonGetFree"));
    EXPECT_FALSE(Shown("ButtonPlay_players"));
    EXPECT_FALSE(Shown("ButtonBuy_players"));
    StepTo(game, shop, 0);
    EXPECT_FALSE(Shown("ButtonGetFree")) << "other characters hide the get-free button";
}

TEST(CharacterShop, LeavingKeepsOnlyTheChosenCharacterAndStoresItOnlyWhenItChanged) {
    GameHarness game(ShopOptions());
    ShopControllerPlayers& shop = OpenCharacterShop(game);
    // Leaving the shop is this one call: it stores the choice, hides the panel and the other
    // characters, and makes the chosen one ready to run.
    shop.HideOtherPlayers();
    // An absent key reads as 0, the same as the first character's index, so a restart finds the
    // right character without a write.
    EXPECT_FALSE(StoredValues::HasKey("player")) << "index 0 equals the absent value: nothing written";
    EXPECT_FALSE(shop.isShopActiveNow);
    EXPECT_FALSE(Shown("PanelShopPlayers"));

    shop.StartShopPlayers();
    for (auto& character : shop.list_Players)
        EXPECT_EQ(character->GetBehaviour<platform::Rigidbody>(), nullptr);
    StepTo(game, shop, 2);
    // Given a turn on purpose, so that the check for 0 degrees below shows that leaving resets the
    // facing.
    shop.list_Players[2]->SetLocalEulerAngles({0, 45, 0});
    shop.HideOtherPlayers();
    EXPECT_EQ(StoredValues::GetInt("player"), 2);
    for (int i = 0; i < kCharacters; ++i)
        EXPECT_EQ(shop.list_Players[size_t(i)]->ActiveSelf(), i == 2) << i;
    platform::SceneObject* runner = shop.list_Players[2].Get();
    EXPECT_NEAR(runner->EulerAngles().y, 0, 0.01f);
    ASSERT_NE(runner->GetBehaviour<platform::Rigidbody>(), nullptr) << "the runner gets its body back";
    // With its rotation frozen, the new body can't be tipped over by the physics while it runs.
    EXPECT_TRUE(runner->GetBehaviour<platform::Rigidbody>()->freezeRotation);
    EXPECT_FALSE(Shown("ButtonPlay_players"));

    // Coming back must undo the leaving: the five hidden characters are active again, and the
    // runner loses the body it was just given.
    shop.StartShopPlayers();
    EXPECT_TRUE(Shown("PanelShopPlayers"));
    for (auto& character : shop.list_Players) {
        EXPECT_TRUE(character->ActiveSelf());
        EXPECT_EQ(character->GetBehaviour<platform::Rigidbody>(), nullptr);
    }
}

TEST(CharacterShop, QualityButtonSwitchesTheLightsShadowsOffAndBackToSoft) {
    GameHarness game(ShopOptions());
    OpenCharacterShop(game);
    auto* light = Helpers::Find<platform::Light>("Directional Light");
    // The scene starts with hard shadows, but the button knows only off and soft. Two presses
    // therefore don't return the light to where it began.
    ASSERT_EQ(light->shadows, platform::ShadowMode::Hard);
    game.Click("ButtonQuality");
    EXPECT_EQ(light->shadows, platform::ShadowMode::None);
    game.Click("ButtonQuality");
    EXPECT_EQ(light->shadows, platform::ShadowMode::Soft);
}

TEST(CharacterShop, RatingButtonSignsInReportsTheBestScoreAndShowsTheBoard) {
    GameOptions options = ShopOptions();
    // The id goes into the options before the harness is built, as the build settings are handed
    // over there.
    options.settings[platform::settings::kLeaderboardId] = "best";
    GameHarness game(options);  // the board starts empty, in the run's own data folder
    OpenCharacterShop(game);
    StoredValues::SetInt("BestScore", 777);
    game.Click("RatingInMenu");
    // One click sets off a chain of signing in, reporting the score and showing the board; the
    // frames let it finish.
    game.Step(3);
    const platform::LeaderboardOverlayState& state = platform::LeaderboardOverlay::State();
    ASSERT_TRUE(state.visible);
    EXPECT_EQ(state.leaderboardId, "best");
    // The board started empty, so the single row has to be the score just reported from the store.
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0].score, 777);
}

TEST(BonusShop, EachPurchaseStoresTheNextDurationAndLevelUpToMax) {
    GameHarness game(ShopOptions());
    ShopControllerBonusesLlider& shop = OpenBonusShop(game);
    // Five rows with five level marks each; the loops and the indices below depend on both counts.
    // Without a purchase no mark is lit and each label shows the first price of its own row.
    ASSERT_EQ(shop.list_BonusesButtonsParams.size(), 5u);
    for (auto& row : shop.list_BonusesButtonsParams) {
        ASSERT_EQ(row.list_levels.size(), 5u) << row.bonusName;
        for (auto& mark : row.list_levels)
            EXPECT_FALSE(mark->ActiveSelf());
        ASSERT_TRUE(row.textPrice && row.thisItem_OnBonusForShop);
        EXPECT_EQ(row.textPrice->text, std::to_string(row.thisItem_OnBonusForShop->prices[0]));
    }
    // Entry i belongs to the purchase that leads to level i + 1: the first costs 100 and gives 12,
    // the last costs 500 and gives 20.
    const int prices[] = {100, 200, 300, 400, 500}, durations[] = {12, 14, 16, 18, 20};
    auto& magnet = shop.list_BonusesButtonsParams[0];
    for (int level = 0; level < 5; ++level) {
        // The balance is set to exactly the price of this level, so ending at 0 shows that the
        // right price was charged.
        StoredValues::SetInt("money", prices[level]);
        game.Click("ButtonBuy_magnet");
        EXPECT_EQ(StoredValues::GetInt("money"), 0);
        EXPECT_EQ(StoredValues::GetInt("magnet"), durations[level]);
        EXPECT_EQ(StoredValues::GetInt("magnet_level"), level + 1);
        // Marks fill from the first up: after the purchase at level 2 marks 0 to 2 are lit, and
        // the label shows the next price, 400. After the last one it reads "Max".
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(magnet.list_levels[size_t(i)]->ActiveSelf(), i <= level) << level << " mark " << i;
        EXPECT_EQ(magnet.textPrice->text, level < 4 ? std::to_string(prices[level + 1]) : "Max");
    }
    EXPECT_EQ(StoredValues::GetInt("shield_level"), 0) << "other rows untouched";
    StoredValues::SetInt("money", 10000);
    game.Click("ButtonBuy_magnet");
    EXPECT_EQ(StoredValues::GetInt("money"), 10000) << "nothing is sold past the last level";
    EXPECT_EQ(StoredValues::GetInt("magnet_level"), 5);
    game.Click("ButtonBuy_CoinsX2");
    // The first level of this row costs 150, and 10000 - 150 leaves 9850. It also shows that the
    // refused click before it took nothing.
    EXPECT_EQ(TextOf(game, "TextMoney_bonuses"), "9850") << "the balance after a purchase";
}

TEST(BonusShop, OneCoinShortShowsNoMoneyThenThePriceAgain) {
    GameHarness game(ShopOptions());
    ShopControllerBonusesLlider& shop = OpenBonusShop(game);
    StoredValues::SetInt("money", 199);
    game.Click("ButtonBuy_shield");
    auto& shield = shop.list_BonusesButtonsParams[3];
    EXPECT_EQ(shield.textPrice->text, "Not enough money!") << "the English catalogue's line";
    game.StepSeconds(2.8f);
    EXPECT_EQ(shield.textPrice->text, Language::Translate(TextMessage::notEnoughMoney));
    game.StepSeconds(0.3f);
    EXPECT_EQ(shield.textPrice->text, "200");
    EXPECT_EQ(StoredValues::GetInt("money"), 199);
    EXPECT_FALSE(StoredValues::HasKey("shield"));
    EXPECT_FALSE(StoredValues::HasKey("shield_level"));
}

// If each opening added its rows and click handlers again, three openings would leave 15 rows, and
// one click would buy up to three levels. The single level and the 250 coins charged, 1000 down to
// 750, rule that out.
TEST(BonusShop, ReopeningNeitherDuplicatesRowsNorClickHandlers) {
    GameHarness game(ShopOptions());
    ShopControllerBonusesLlider& shop = OpenBonusShop(game);
    for (int i = 0; i < 2; ++i) {
        shop.HideShop();
        game.Step();
        EXPECT_FALSE(Shown("PanelShopBonuses"));
        shop.StartShopBonuses();
        game.Step();
    }
    EXPECT_EQ(shop.list_BonusesButtonsParams.size(), 5u);
    StoredValues::SetInt("money", 1000);
    game.Click("ButtonBuy_turbo");
    EXPECT_EQ(StoredValues::GetInt("turbo_level"), 1) << "one click buys one level";
    EXPECT_EQ(StoredValues::GetInt("money"), 750);
}

TEST(BonusShop, BonusNamesFindTheirTemplatesWhateverTheLetterCase) {
    GameHarness game(ShopOptions());
    // A scene without the shop panels, so that what the lookup returns comes from the templates.
    ASSERT_TRUE(game.Start("Empty"));
    platform::SceneObject* panel = ShopLookup::TemplateIgnoringCase("UI", "panelshopbonuses");
    ASSERT_NE(panel, nullptr);
    // The name is the template's own spelling and not the one asked for. A name that matches
    // nothing gives null instead of some near match.
    EXPECT_EQ(panel->Name(), "PanelShopBonuses");
    EXPECT_TRUE(panel->IsTemplate());
    EXPECT_EQ(ShopLookup::TemplateIgnoringCase("UI", "PanelShopNothing"), nullptr);
}
