// The promotion in the real game scene: the promotion button pays its coins once, whether the store
// page was opened or the app turned up installed, and the promotion character is playable exactly
// while the promoted app is installed, with its panel linking to the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/Promo.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/store/StoredValues.h"
#include "tests/game/GameHarness.h"

using platform::StoredValues;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

constexpr const char* kPackage = "com.example.promoted";
constexpr const char* kStore = "https://store.example/apps/details?id=";
// The state is stored under "isGotFreeCoins" followed by the package name, so it belongs to this
// one app, and a read of 0 means nothing has been earned or paid yet.
const std::string kState = std::string("isGotFreeCoins") + kPackage;
constexpr int kReward = 500;

// Unless a test passes its own list, only an unrelated app is installed, so the promotion starts
// out as still to be earned.
GameOptions PromoOptions(const std::string& installed = "com.example.notes") {
    GameOptions options;
    options.settings = {{platform::settings::kPromotedPackage, kPackage},
                        {platform::settings::kStoreLinkPrefix, kStore},
                        {platform::settings::kInstalledPackages, installed}};
    return options;
}

// Changes the list under a running game, the way an install or removal on the device would. The
// game sees it only when it next asks.
void SetInstalled(const std::string& packages) {
    platform::BuildSettings::Set(platform::settings::kInstalledPackages, packages);
}

// The links handed to the opener while it lives.
struct OpenedLinks {
    // The opener captures `this`, so the object has to stay where it was built. The destructor
    // takes the opener away before the vector it writes to is gone.
    OpenedLinks() {
        platform::Device::SetLinkOpener([this](const std::string& url) { links.push_back(url); });
    }
    ~OpenedLinks() { platform::Device::SetLinkOpener(nullptr); }
    std::vector<std::string> links;
};

// A name that is not in the scene reads as not shown, and so does an active object under an
// inactive parent.
bool Shown(const char* name) {
    platform::SceneObject* o = Helpers::Find(name);
    return o && o->ActiveInHierarchy();
}

// The promotion character is the last one: one step back from the first.
void ShowPromotionCharacter(GameHarness& game) {
    game.Click("ButtonNext_players");  // steps back
    game.StepSeconds(1.6f);
    // A failed ASSERT leaves only this helper. The calling test carries on with whatever character
    // is on show.
    ASSERT_EQ(ShopControllerPlayers::instance->sliderCounter, 5);
}

// Leaving the promotion character and returning makes the shop look at the installed apps again.
// The tests call this after each SetInstalled, since the buttons are checked only once the
// character is shown anew.
void StepAwayAndBack(GameHarness& game) {
    game.Click("ButtonPrev_players");
    game.StepSeconds(1.6f);
    ShowPromotionCharacter(game);
}

}  // namespace

TEST(PromoButton, PaysOnceWhetherTheStoreWasOpenedOrTheAppTurnedUpInstalled) {
    struct Case {
        const char* what;
        bool click, install;
    };
    const Case cases[] = {
        {"store opened, app never installed", true, false},
        {"app installed with the button on screen", false, true},
        {"store opened, then the app installed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the harness, so it is destroyed after it and the opener stays valid
        // until the game is gone.
        OpenedLinks opened;
        GameHarness game(PromoOptions());
        ASSERT_TRUE(game.LoadToShop());
        ASSERT_TRUE(Shown("ButtonPromo"));
        if (c.click) {
            game.Click("ButtonPromo");
            // Comparing the whole vector also proves that one click opens exactly one link.
            EXPECT_EQ(opened.links, std::vector<std::string>{std::string(kStore) + kPackage});
            // The click only marks the reward as due. The coins follow at the next start, or
            // earlier if the app turns up installed.
            EXPECT_EQ(StoredValues::GetInt(kState), Promo::kRewardDue);
            EXPECT_EQ(StoredValues::GetInt("money"), 0) << "paid at the next start, not at the click";
        }
        if (c.install) {
            // The package comes second, after a comma and a space, so the entry has to be found
            // inside a longer list.
            SetInstalled(std::string("com.example.notes, ") + kPackage);
            // Slightly more than a second, so that a check made once a second is sure to have run.
            game.StepSeconds(1.05f);
            EXPECT_EQ(StoredValues::GetInt("money"), kReward) << "within a second of the install";
            EXPECT_FALSE(Shown("ButtonPromo"));
        }
        // With the app installed, three more seconds give repeated checks the chance to pay again,
        // which would show below as 1000 instead of 500.
        game.StepSeconds(3);
        // For the case with a click alone, this visit is what pays: money goes from 0 to 500. In
        // the other two cases the 500 is already there and must not grow.
        ASSERT_TRUE(game.RevisitShop());
        EXPECT_EQ(StoredValues::GetInt("money"), kReward);
        EXPECT_EQ(StoredValues::GetInt(kState), Promo::kRewarded);
        EXPECT_FALSE(Shown("ButtonPromo"));
        // A due mark that was not replaced by the rewarded one would pay again here.
        ASSERT_TRUE(game.RevisitShop());
        EXPECT_EQ(StoredValues::GetInt("money"), kReward) << "once only";
        EXPECT_FALSE(Shown("ButtonPromo"));
        EXPECT_TRUE(game.Errors().empty()) << game.log.All();
    }
}

TEST(PromoButton, AnAppInstalledBeforeTheFirstStartHidesTheButtonWithoutPaying) {
    GameHarness game(PromoOptions(kPackage));
    ASSERT_TRUE(game.LoadToShop());
    EXPECT_FALSE(Shown("ButtonPromo"));
    // Long enough for the check that pays within a second when the app is installed later. Here it
    // must find nothing to pay.
    game.StepSeconds(2);
    EXPECT_EQ(StoredValues::GetInt("money"), 0);
    // The state stays at 0 rather than rewarded: the app was there from the start, so no reward
    // was ever due.
    EXPECT_EQ(StoredValues::GetInt(kState), 0);
}

TEST(PromoButton, AStoreLinkThatCannotOpenEarnsNothing) {
    GameOptions options = PromoOptions();
    options.settings[platform::settings::kStoreLinkPrefix] = "market://details?id=";
    OpenedLinks opened;
    GameHarness game(options);
    ASSERT_TRUE(game.LoadToShop());
    game.Click("ButtonPromo");
    EXPECT_TRUE(opened.links.empty());
    // The due mark depends on the link being opened. With the state still 0, the next visit pays
    // nothing and the button stays on offer.
    EXPECT_EQ(StoredValues::GetInt(kState), 0);
    ASSERT_TRUE(game.RevisitShop());
    EXPECT_EQ(StoredValues::GetInt("money"), 0);
    EXPECT_TRUE(Shown("ButtonPromo"));
}

TEST(PromoButton, TheRewardKeyIsADevelopersKeyOnly) {
    for (bool debugKeys : {false, true}) {
        GameOptions options = PromoOptions();
        options.settings[platform::settings::kDebugKeys] = debugKeys ? "true" : "false";
        GameHarness game(options);
        ASSERT_TRUE(game.LoadToShop());
        // Each press pays the full reward with no once-only rule, so two presses give 1000 with
        // the debug keys on and 0 with them off.
        game.TapKey(platform::Key::Q);
        game.TapKey(platform::Key::Q);
        EXPECT_EQ(StoredValues::GetInt("money"), debugKeys ? 2 * kReward : 0) << "debug keys " << debugKeys;
    }
}

TEST(PromoCharacter, IsPlayableExactlyWhileTheAppIsInstalled) {
    OpenedLinks opened;
    GameHarness game(PromoOptions());
    ASSERT_TRUE(game.LoadToShop());
    ShowPromotionCharacter(game);
    EXPECT_TRUE(Shown("ButtonGetFree"));
    EXPECT_FALSE(Shown("ButtonPlay_players"));
    EXPECT_FALSE(Shown("ButtonBuy_players"));

    // The panel takes the shop's place until it is closed or the store is opened.
    EXPECT_FALSE(Shown("PanelPromoApp"));
    game.Click("ButtonGetFree");
    EXPECT_TRUE(Shown("PanelPromoApp"));
    EXPECT_FALSE(Shown("PanelShopPlayers"));
    game.Click("ButtonClosePromo");
    EXPECT_FALSE(Shown("PanelPromoApp"));
    EXPECT_TRUE(Shown("PanelShopPlayers"));
    game.Click("ButtonGetFree");
    game.Click("ButtonOpenStore");
    EXPECT_EQ(opened.links, std::vector<std::string>{std::string(kStore) + kPackage});
    EXPECT_TRUE(Shown("PanelShopPlayers"));
    game.Click("ButtonClosePromo");

    SetInstalled(kPackage);
    StepAwayAndBack(game);
    EXPECT_TRUE(Shown("ButtonPlay_players"));
    EXPECT_FALSE(Shown("ButtonGetFree"));
    // The character is unlocked by the installed app and not by a stored purchase, which is why
    // removing the app can lock it again.
    EXPECT_EQ(StoredValues::GetInt("player5"), 0) << "never owned";

    SetInstalled("");
    StepAwayAndBack(game);
    EXPECT_FALSE(Shown("ButtonPlay_players")) << "uninstalled again";
    EXPECT_TRUE(Shown("ButtonGetFree"));

    SetInstalled(kPackage);
    StepAwayAndBack(game);
    game.Click("ButtonPlay_players");
    ASSERT_TRUE(StaticParams::player);
    // The runner carries the name of the shop position, here 5, so this proves that the promotion
    // character itself was started.
    EXPECT_EQ(StaticParams::player->Object().Name(), "player5");
    EXPECT_FALSE(StaticParams::isGameOver);
    EXPECT_TRUE(game.Errors().empty()) << game.log.All();
}

TEST(PromoCharacter, AFailingPackageQueryCountsAsNotInstalledAndIsLogged) {
    // The package is in the list, so only the failing query can make it count as not installed.
    GameOptions options = PromoOptions(kPackage);
    options.settings[platform::settings::kInstalledPackagesError] = "bridge down";
    GameHarness game(options);
    ASSERT_TRUE(game.LoadToShop());
    ShowPromotionCharacter(game);
    EXPECT_TRUE(Shown("ButtonGetFree"));
    EXPECT_FALSE(Shown("ButtonPlay_players"));
    EXPECT_TRUE(Shown("ButtonPromo"));
    // The log joins the word and the error text without a space, and the search needs that exact
    // text.
    EXPECT_NE(game.log.All().find("exceptionbridge down"), std::string::npos);
    EXPECT_NE(game.log.All().find(" ********LaunchOtherApp "), std::string::npos);
}
