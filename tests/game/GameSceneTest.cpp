// The game scene from its first frame to the shops, through the real scene and templates: the loading
// sequence behind the progress bar, re-entry with the same and another road, the lookups, switching
// shops, Escape, and the debug keys kept behind their setting.
#include <gtest/gtest.h>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "game/world/SmoothFollow.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/device/Device.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Null checks come first because this is also asked while a scene is still starting. The
// percentage and the hidden panel are both needed: the bar can be full while the panel is still
// up.
bool Loaded() {
    Controller* c = Controller::instance.Get();
    return c && c->loadPercent == 100 && c->goPanelLoading && !c->goPanelLoading->ActiveSelf();
}

// Every value the progress bar is given until the shop is up, from a controller that has not had its
// first frame yet.
std::vector<int> ProgressUntilLoaded(GameHarness& game) {
    std::vector<int> seen;
    // Listening to the signal catches each value, including repeats and several within one frame,
    // which reading loadPercent once a frame would miss.
    Controller::instance->progressShown.Connect([&seen](int32_t p) { seen.push_back(p); });
    // Gives up after 600 frames, 10 s of game time; the list is then too short and the caller's
    // comparison fails.
    for (int i = 0; i < 600 && !Loaded(); ++i)
        game.Step();
    return seen;
}

// Counts the section files on disk, so the expected numbers follow the shipped roads. Files with
// "Start" in their name are left out because the game keeps the start in startPlatform, not in
// list_ActiveSections.
int SectionCount(RunnerLevelType road) {
    std::string folder = std::string("Sections/") + RunnerLevelTypeName(road);
    int n = 0;
    for (auto& path : std::filesystem::directory_iterator(std::filesystem::path(SPRINTWAY_ASSETS_DIR) /
                                                          "resources" / folder))
        if (path.path().extension() == ".json" &&
            path.path().stem().string().find("Start") == std::string::npos)
            ++n;
    return n;
}

}  // namespace

TEST(GameScene, FirstEntryLoadsTheRoadCharactersAndPowerUpsBehindTheProgressBar) {
    GameHarness game;
    ASSERT_TRUE(game.Start("Game_Runner"));
    auto* loading = Helpers::Find<Text>("TextLoading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(Helpers::Find("LoadPanel")->ActiveSelf()) << "the loading panel covers the scene";

    Controller& c = *Controller::instance;
    // The scene holds its own section count and the progress steps are worked out from it, so a
    // section added to the folder without changing the scene fails here.
    const int sections = SectionCount(RunnerLevelType::City);
    ASSERT_EQ(c.sectionsToLoad, sections) << "the scene's setting matches the shipped sections";
    std::vector<int> expected{2};
    // Loading the sections fills the bar from 2 to below 80 in whole steps. With 12 sections, for
    // example, a step is 78 / 13 = 6 and the values run 8, 14 and so on up to 74; the division
    // drops any remainder.
    for (int i = 1; i <= sections; ++i)
        expected.push_back(2 + i * (78 / (sections + 1)));
    const int players = static_cast<int>(c._srcPlayers.size());
    ASSERT_EQ(players, 6);
    // Starts at 0, so 80 itself is reported before the first character. With 6 characters a step
    // is 10 / 7 = 1, which gives 80 to 86.
    for (int i = 0; i <= players; ++i)
        expected.push_back(80 + i * (10 / (players + 1)));
    // The repeats are part of the expected sequence: 97, 99 and 100 are each reported twice.
    for (int p : {95, 96, 97, 97, 99, 99, 100, 100})
        expected.push_back(p);
    EXPECT_EQ(ProgressUntilLoaded(game), expected);

    EXPECT_EQ(loading->text, "Loading... 100%");
    EXPECT_FLOAT_EQ(c.RectTransformImage_ProgressBarProcess->Object().LocalScale().x, 1.0f);
    EXPECT_EQ(Controller::curRunnerLevelType, RunnerLevelType::City);
    ASSERT_EQ(static_cast<int>(Controller::list_ActiveSections.size()), sections);
    // Sections are numbered in list order and all wait at the same spot, z = -200, until the run
    // places them.
    for (int i = 0; i < sections; ++i) {
        EXPECT_EQ(Controller::list_ActiveSections[i]->Object().Name(), "section_" + std::to_string(i));
        EXPECT_EQ(Controller::list_ActiveSections[i]->Object().Position(), glm::vec3(0, 0, -200));
    }
    ASSERT_TRUE(Controller::startPlatform);
    EXPECT_EQ(Controller::startPlatform->Object().Name(), "sectionStart");
    EXPECT_EQ(c.staticParams->list_Bonuses.size(), 6u);
    EXPECT_GE(c.staticParams->srcCoins.size(), 2u);
    EXPECT_EQ(c.staticParams->list_Bonuses[5]->Name(), "CoinsX2");
    EXPECT_TRUE(c.goPanelShopPlayers->ActiveSelf());
    EXPECT_TRUE(c.goButtonChangeShop->ActiveSelf());
    EXPECT_NE(c.curvedController.Get(), nullptr);
    EXPECT_EQ(c.curvedController->BendX(), -5);
    EXPECT_TRUE(game.log.Has("end", LogType::Log));
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(GameScene, ReEntryKeepsTheRoadOfTheSameTypeAndRebuildsAnother) {
    GameHarness game;
    ASSERT_TRUE(game.Start("Game_Runner"));
    ProgressUntilLoaded(game);
    // References rather than plain pointers: one whose object has been destroyed reads as null,
    // which the check after the change of road relies on.
    std::vector<ObjectRef> first;
    for (auto& s : Controller::list_ActiveSections)
        first.push_back(&s->Object());
    // Moved away on purpose, so that finding it at the origin later proves the re-entry put it
    // back.
    Controller::startPlatform->Object().SetPosition({0, 0, 55});

    ASSERT_TRUE(game.engine.RequestScene("Game_Runner"));
    // One frame carries out the request: the old scene is left and the new controller exists, but
    // its loading has not begun, so ProgressUntilLoaded can still catch the first value.
    game.Step();
    for (auto& s : Controller::list_ActiveSections)
        EXPECT_EQ(s->Object().Position(), glm::vec3(0, 0, -3000)) << "parked while the scene was left";
    // The road type is unchanged, so the sections are kept and the bar goes from 2 straight to 80,
    // where the characters begin.
    std::vector<int> progress = ProgressUntilLoaded(game);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[0], 2);
    EXPECT_EQ(progress[1], 80) << "no section loaded again";
    std::vector<ObjectRef> again;
    for (auto& s : Controller::list_ActiveSections)
        again.push_back(&s->Object());
    EXPECT_EQ(again, first);
    EXPECT_EQ(Controller::startPlatform->Object().Position(), glm::vec3(0))
        << "the start is back at the origin";

    // The target now differs from the current road, which is what makes the next entry throw the
    // old sections away and load new ones.
    Controller::targetRunnerLevelType = RunnerLevelType::Village;
    ASSERT_TRUE(game.engine.RequestScene("Game_Runner"));
    game.Step();
    progress = ProgressUntilLoaded(game);
    // The first section's step. With at least one section it is at most 2 + 78 / 2 = 41, so it
    // cannot be mistaken for the 80 of a kept road.
    EXPECT_EQ(progress[1], 2 + 78 / (Controller::instance->sectionsToLoad + 1));
    EXPECT_EQ(Controller::curRunnerLevelType, RunnerLevelType::Village);
    for (const ObjectRef& old : first)
        EXPECT_EQ(old.Get(), nullptr) << "the old road is gone";
    ASSERT_FALSE(Controller::list_ActiveSections.empty());
    EXPECT_EQ(Controller::list_ActiveSections[0]->Object().Name(), "section_0") << "numbered from 0 again";
    EXPECT_EQ(static_cast<int>(Controller::list_ActiveSections.size()),
              SectionCount(RunnerLevelType::Village));
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(GameScene, LookupsFindHiddenPanelsAndTheShopsSwitchWithButtonsAndEscape) {
    GameHarness game;
    ASSERT_TRUE(game.Start("Game_Runner"));
    ProgressUntilLoaded(game);
    Controller& c = *Controller::instance;
    for (const char* hidden : {"PanelGameOver", "PanelShopBonuses", "PanelColorChanger", "PanelInGame"}) {
        SceneObject* o = Helpers::Find(hidden);
        ASSERT_NE(o, nullptr) << hidden;
        EXPECT_FALSE(o->ActiveInHierarchy()) << hidden;
    }
    EXPECT_EQ(c.goPanelGameover.Get(), Helpers::Find("PanelGameOver"));

    ASSERT_TRUE(game.StepUntilFadedIn());
    game.Click("ButtonChangeShop");
    EXPECT_EQ(c.currentGameMenu, GameMenu::shopBonus);
    EXPECT_TRUE(c.goPanelShopBonuses->ActiveSelf());
    EXPECT_FALSE(c.goPanelShopPlayers->ActiveSelf());
    EXPECT_EQ(c.cameraScript->target.Get(), c.shopBonusesElements.Get());
    EXPECT_TRUE(game.log.Has("Message", LogType::Log));
    // The camera swings round to the power-ups over many frames rather than cutting.
    float wanted = c.shopBonusesElements->EulerAngles().y;
    float early = std::abs(DeltaAngle(c.Object().EulerAngles().y, wanted));
    game.Step(90);
    float late = std::abs(DeltaAngle(c.Object().EulerAngles().y, wanted));
    EXPECT_GT(early, 30.0f);
    EXPECT_LT(late, 5.0f);

    game.TapKey(Key::Escape);
    EXPECT_EQ(c.currentGameMenu, GameMenu::shopPlayer) << "Escape in the bonus shop goes back";
    EXPECT_TRUE(c.goPanelShopPlayers->ActiveSelf());
    EXPECT_FALSE(c.goPanelShopBonuses->ActiveSelf());
    EXPECT_FALSE(Device::QuitRequested());

    game.Click("ButtonChangeShop");
    game.Click("ButtonShopBonusesBack");
    EXPECT_EQ(c.currentGameMenu, GameMenu::shopPlayer);

    game.TapKey(Key::Escape);
    EXPECT_FALSE(Device::QuitRequested()) << "Escape in the character shop asks first";
    game.TapKey(Key::Escape);
    EXPECT_TRUE(Device::QuitRequested()) << "and a second Escape quits";
}

TEST(GameScene, DebugKeysChangeStoredValuesOnlyWhenTheSettingAllowsThem) {
    // Each pass makes its own harness, so the second starts from an empty store again. In the
    // first pass the setting is left out altogether, which must count as off.
    for (bool allowed : {false, true}) {
        GameOptions options;
        if (allowed) options.settings["debug.keys"] = "true";
        GameHarness game(options);
        ASSERT_TRUE(game.Start("Game_Runner"));
        ProgressUntilLoaded(game);
        // Gives Z something to remove; without it the key would be missing in both passes.
        StoredValues::SetInt("keys", 5);
        game.TapKey(Key::X);
        EXPECT_EQ(StoredValues::GetInt("money"), allowed ? 27587 : 0);
        game.TapKey(Key::Z);
        // HasKey rather than GetInt, because a removed value and a stored 0 would both read as 0.
        EXPECT_EQ(StoredValues::HasKey("keys"), !allowed);
    }
}
