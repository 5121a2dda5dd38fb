// Both shops in the real game scene with the real characters and power-up templates: purchases by
// coins, crystals and keys, a failed purchase, an upgrade that changes the power-up's stored duration,
// and every shop text of every shipped language fitting its label at both screen sizes.
#include <gtest/gtest.h>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/shops/OnBonusForShop.h"
#include "game/shops/ShopControllerPlayers.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Returns void because ASSERT_TRUE can only be used in such a function. A failure leaves this
// helper, not the test that called it.
void LoadToShop(GameHarness& game) {
    ASSERT_TRUE(game.LoadToShop());
}

// Steps the shop forward to the character at `index` (the button named "Prev" steps forward).
void ShowCharacter(GameHarness& game, int index) {
    // Clicks nothing when the character is already shown. `index` must be one the counter reaches,
    // or the loop does not end.
    while (ShopControllerPlayers::instance->sliderCounter != index) {
        game.Click("ButtonPrev_players");
        game.StepSeconds(1.6f);  // past the step buttons' freeze
    }
}

std::string PriceText() {
    return ShopControllerPlayers::instance->textPrice->text;
}

}  // namespace

// The steps build on one another through the stored balances: each purchase starts from what the
// one before left, unless the test sets a new amount first.
TEST(GameSceneShops, CharactersAreBoughtWithCoinsCrystalsOrUnlockedByKeys) {
    GameHarness game;
    LoadToShop(game);
    ShopControllerPlayers& shop = *ShopControllerPlayers::instance;
    ASSERT_EQ(shop.list_Players.size(), 6u);
    EXPECT_EQ(StoredValues::GetInt("player0"), 1) << "the first character is owned from the start";
    EXPECT_TRUE(Helpers::Find("ButtonPlay_players")->ActiveSelf());

    // Exactly the price of character 1, so the purchase shows that an equal balance is enough and
    // that the full price is taken.
    StoredValues::SetInt("money", 10000);
    ShowCharacter(game, 1);
    EXPECT_EQ(PriceText(), Language::Translate(TextMessage::price) + "\n10000");
    game.Click("ButtonBuy_players");
    EXPECT_EQ(StoredValues::GetInt("money"), 0);
    EXPECT_EQ(StoredValues::GetInt("player1"), 1);
    // An owned character shows no price, and Play takes over from Buy.
    EXPECT_EQ(PriceText(), "");
    EXPECT_TRUE(Helpers::Find("ButtonPlay_players")->ActiveSelf());

    // The balance is 0 after the first purchase, so this one must fail and leave the character
    // locked.
    ShowCharacter(game, 2);
    game.Click("ButtonBuy_players");
    EXPECT_EQ(PriceText(), Language::Translate(TextMessage::notEnoughMoney)) << "a failed purchase says why";
    EXPECT_EQ(StoredValues::GetInt("player2"), 0);
    // The refusal is only shown for a while; 3.1 s later the price is back.
    game.StepSeconds(3.1f);
    EXPECT_EQ(PriceText(), Language::Translate(TextMessage::price) + "\n15000");

    StoredValues::SetInt("CountCrystals", 5);
    // Coins that a crystal purchase must leave alone: the 5 crystals go down to 0 while the 123
    // coins stay.
    StoredValues::SetInt("money", 123);
    ShowCharacter(game, 3);
    game.Click("ButtonBuy_players");
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 0);
    EXPECT_EQ(StoredValues::GetInt("money"), 123);
    EXPECT_EQ(StoredValues::GetInt("player3"), 1);

    // One key short of the 100 needed, so neither Play nor Buy is offered. Setting 100 below
    // checks the other side of the limit.
    StoredValues::SetInt("keys", 99);
    ShowCharacter(game, 4);
    EXPECT_EQ(PriceText(), Language::Translate(TextMessage::collect100Keys));
    EXPECT_FALSE(Helpers::Find("ButtonPlay_players")->ActiveSelf());
    EXPECT_FALSE(Helpers::Find("ButtonBuy_players")->ActiveSelf());
    StoredValues::SetInt("keys", 100);
    // The stored value changed while the character was already on screen, so the shop has to be
    // told to read it again; this updates the buttons as well as the text.
    shop.RefreshPriceText();
    EXPECT_TRUE(Helpers::Find("ButtonPlay_players")->ActiveSelf());
    EXPECT_EQ(StoredValues::GetInt("player4"), 0) << "a key character is never owned";
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(GameSceneShops, AnUpgradeStoresTheDurationThePowerUpWillRead) {
    GameHarness game;
    LoadToShop(game);
    auto* magnet = Resources::Get().LoadTemplate("RoadElements/Magnet")->GetBehaviour<OnBonusForShop>();
    ASSERT_NE(magnet, nullptr);
    ASSERT_GE(magnet->prices.size(), 2u);
    StoredValues::SetInt("money", magnet->prices[0] + magnet->prices[1]);
    game.Click("ButtonChangeShop");
    ASSERT_EQ(Controller::instance->currentGameMenu, GameMenu::shopBonus);
    auto* label = Helpers::Find("ButtonBuy_magnet")->FindChild("Text")->GetBehaviour<Text>();
    EXPECT_EQ(label->text, std::to_string(magnet->prices[0]));
    for (int level = 1; level <= 2; ++level) {
        game.Click("ButtonBuy_magnet");
        EXPECT_EQ(StoredValues::GetInt("magnet_level"), level);
        EXPECT_EQ(StoredValues::GetInt("magnet"), magnet->valuesToAdd[level - 1]);
    }
    EXPECT_EQ(StoredValues::GetInt("money"), 0);
    EXPECT_TRUE(Helpers::Find("ShopElement_magnet")->FindChild("Level_2")->ActiveSelf() ||
                Helpers::Find("ShopElement_magnet")->Child(1)->ActiveSelf());
    game.Click("ButtonBuy_magnet");
    EXPECT_EQ(label->text, "Not enough money!");
    EXPECT_EQ(StoredValues::GetInt("magnet_level"), 2);
}

struct Screen {
    int width, height;
};

class ShopTextsFit : public ::testing::TestWithParam<Screen> {};

TEST_P(ShopTextsFit, EveryShopTextOfEveryLanguageFitsThePriceLabel) {
    for (const char* language :
         {"English", "Russian", "Indonesian", "Portuguese", "Turkish", "Spanish", "Polish"}) {
        GameOptions options;
        options.language = language;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
        // Made inside the loop because the language is fixed in the options; each harness ends
        // before the next language begins.
        GameHarness game(options);
        LoadToShop(game);
        Text* label = ShopControllerPlayers::instance->textPrice.Get();
        auto* rect = label->Object().GetBehaviour<UIRect>();
        auto t = [](TextMessage m) { return Language::Translate(m); };
        // Put together here rather than reached by playing, with long numbers such as 35000 and
        // 9999 to make the lines wide.
        const std::string texts[] = {
            t(TextMessage::price) + "\n35000",
            t(TextMessage::GetFree),
            t(TextMessage::crystalsNeed) + " 5\n" + t(TextMessage::crystalsHave) + " 9999",
            t(TextMessage::collect100Keys),
            t(TextMessage::notEnoughMoney),
            t(TextMessage::notEnoughCrystals),
        };
        for (const std::string& text : texts) {
            label->text = text;
            game.Step();
            Rect box = rect->ScreenRect();
            // Laid out at the width of the label's own box, so a text that is too long shows
            // either as a line wider than the box or, once wrapped, as too much height.
            const TextLayoutResult& laid = label->Layout(box.width, rect->ParentPixelScale().x);
            // Half a pixel is left for rounding.
            EXPECT_LE(laid.width, box.width + 0.5f) << language << ": \"" << text << "\"";
            EXPECT_LE(laid.height, box.height + 0.5f) << language << ": \"" << text << "\"";
        }
    }
}

// Two shapes as well as two sizes: 1280 / 720 is about 1.78 and 800 / 480 about 1.67, so the
// label's box can differ in proportion too.
INSTANTIATE_TEST_SUITE_P(Screens, ShopTextsFit, ::testing::Values(Screen{1280, 720}, Screen{800, 480}));

// A character stepped away from runs off the screen, in both directions and at both sizes, rather than
// waiting at its edge behind the step buttons.
TEST(GameSceneShops, TheCharacterSteppedAwayFromLeavesTheScreen) {
    for (auto [w, h] : {std::pair{1280, 720}, {800, 480}}) {
        for (const char* button : {"ButtonPrev_players", "ButtonNext_players"}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + button);
            GameOptions options;
            options.screenWidth = w;
            options.screenHeight = h;
            GameHarness game(options);
            LoadToShop(game);
            ShopControllerPlayers& shop = *ShopControllerPlayers::instance;
            SceneObject* outgoing = shop.list_Players[size_t(shop.sliderCounter)].Get();
            ASSERT_NE(outgoing, nullptr);
            game.Click(button);
            game.StepSeconds(3);
            Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            // Its nearer side, half a runner's width in from its middle.
            glm::vec3 at = outgoing->Position();
            at.x += at.x > 0 ? -0.6f : 0.6f;
            const glm::vec3 screen = camera->WorldToScreenPoint(at);
            EXPECT_TRUE(screen.x < 0 || screen.x > float(w)) << "still on screen at x = " << screen.x;
        }
    }
}
