// The start-up scene, the main menu and the story map through the real scenes: the village and the
// advertising manager made once however often the start-up scene opens, the hint and the low-memory
// key gift, free run and story mode each reaching the game scene on the chosen road, the menu's panel
// timings, and the map's drag, glide and pull-back.
#include <gtest/gtest.h>

#include "game/ads/ManagerAds.h"
#include "game/flow/Controller.h"
#include "game/flow/Preloader.h"
#include "game/lang/Language.h"
#include "game/menus/PanelLevelSelect.h"
#include "game/menus/PanelMainMenu.h"
#include "game/menus/SmoothScroll.h"
#include "platform/core/Engine.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

const std::string& Scene() {
    return Engine::Current().SceneName();
}

// An object that does not exist counts as not shown, so a wrong name would satisfy EXPECT_FALSE.
// The panel test guards against this by also expecting each panel to be shown at some other
// moment.
bool Shown(std::string_view name) {
    SceneObject* o = Objects::FindIncludingInactive(name);
    return o && o->ActiveInHierarchy();
}

std::string TextOf(std::string_view name) {
    SceneObject* o = Objects::FindIncludingInactive(name);
    Text* t = o ? o->GetBehaviour<Text>() : nullptr;
    return t ? t->text : "<none>";
}

// Inactive objects count too. Templates and destroyed objects still in the engine's list do not,
// as either could carry the same name as a live one.
int CountNamed(std::string_view name) {
    int n = 0;
    for (auto& o : Engine::Current().AllObjects())
        if (!o->IsDestroyed() && !o->IsTemplate() && o->Name() == name) ++n;
    return n;
}

// The scene's name alone is not enough: the Controller must exist, which is tested before it is
// read, and report 100 percent. Returns false if that does not happen within the limit of 900.
bool ReachGame(GameHarness& game) {
    return game.StepUntil(
        [] {
            return Scene() == "Game_Runner" && Controller::instance &&
                   Controller::instance->loadPercent == 100;
        },
        900);
}

// The device's memory for one test.
struct MemoryOf {
    // Declared before the GameHarness in each test that uses it, so the memory is set before the
    // game starts. The destructor sets it back to 0 after the game is gone, even when an ASSERT
    // leaves the test early.
    explicit MemoryOf(int megabytes) { Device::SetSystemMemoryMB(megabytes); }
    ~MemoryOf() { Device::SetSystemMemoryMB(0); }
};

}  // namespace

TEST(StartUp, OpensTheMainMenuAndASecondVisitMakesNoSecondVillageOrAdsManager) {
    GameHarness game;
    ASSERT_TRUE(game.Start("Preload"));
    ASSERT_TRUE(game.StepUntil([] { return Scene() == "mainmenu"; }, 300));
    game.Step(2);
    EXPECT_TRUE(Shown("PanelMainMenuObj")) << "the menu opens shown";
    ASSERT_TRUE(Preloader::village);
    EXPECT_TRUE(Preloader::village->KeptAcrossScenes());
    EXPECT_NEAR(Preloader::village->Position().x, -70.9f, 1e-4f);
    // Kept as a plain pointer to compare after the second visit.
    SceneObject* village = Preloader::village.Get();

    Scenes::Load("Preload");
    game.Step(2);
    EXPECT_EQ(CountNamed("Preloader"), 0) << "the preloader takes itself away";
    ASSERT_TRUE(game.StepUntil([] { return Scene() == "mainmenu"; }, 300));
    // The pointer shows that the first village is still the registered one, and the count below
    // that no second stands beside it.
    EXPECT_EQ(Preloader::village.Get(), village);
    EXPECT_EQ(CountNamed("Village(Clone)"), 1);
    // The search also returns the manager on a loaded template, which is not a running one and is
    // left out of the count.
    size_t managers = 0;
    for (ManagerAds* m : Objects::FindAllOfType<ManagerAds>(true))
        managers += !m->Object().IsTemplate();
    EXPECT_EQ(managers, 1u) << "one advertising manager for the process";
    EXPECT_TRUE(game.Errors().empty());
}

TEST(MainMenu, ShortOfMemoryTheFirstVisitGivesThirtyFourKeysOnceAndTheHintStaysWhileUnderAHundred) {
    MemoryOf memory(256);
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    EXPECT_EQ(StoredValues::GetInt("keys"), 34);
    EXPECT_EQ(StoredValues::GetInt("giftForPass"), 1);
    EXPECT_EQ(TextOf("TextMemoryAttention"), Language::Translate(TextMessage::Attention));
    EXPECT_EQ(TextOf("TextTaskOfGame"), Language::Translate(TextMessage::TaskFreeTrellik));

    // Going to the map and back loads the menu anew each time. A gift on every visit would make
    // the keys 68 and then 102, and 102 would also take the hint away.
    for (int visit = 0; visit < 2; ++visit) {
        Scenes::Load("map");
        game.Step(2);
        Scenes::Load("mainmenu");
        game.Step(2);
        EXPECT_EQ(StoredValues::GetInt("keys"), 34) << "the gift is given once";
        EXPECT_EQ(TextOf("TextTaskOfGame"), Language::Translate(TextMessage::TaskFreeTrellik));
    }
    // Exactly one hundred tests the border: the hint is shown below it and is gone at it.
    StoredValues::SetInt("keys", 100);
    Scenes::Load("mainmenu");
    game.Step(2);
    EXPECT_EQ(TextOf("TextTaskOfGame"), "") << "no hint with a hundred keys";
}

TEST(MainMenu, EnoughMemoryShowsNoWarningAndGivesNothing) {
    MemoryOf memory(2048);
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    EXPECT_EQ(StoredValues::GetInt("keys"), 0);
    // The flag must not be stored at all, which a read that returned 0 could not prove.
    EXPECT_FALSE(StoredValues::HasKey("giftForPass"));
    EXPECT_EQ(TextOf("TextMemoryAttention"), "");
}

TEST(MainMenu, FreeRunSwapsThePanelsOnTimeAndBackSwapsThemAgain) {
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    game.Click("ButtonFreeRun");  // pressed, then released a frame later
    // The menu starts hiding 0.06 s after the click and is gone 0.2 s later, as the levels appear.
    game.StepSeconds(0.06f + 0.2f - 0.05f);
    // This is 0.21 s after the click, 0.05 s short of the swap at 0.26 s. The next step ends at
    // 0.31 s, 0.05 s past it. The margins leave room for the frames of the click and for
    // whole-frame steps.
    EXPECT_TRUE(Shown("PanelMainMenuObj"));
    EXPECT_FALSE(Shown("PanelLevelSelectObj"));
    game.StepSeconds(0.1f);
    EXPECT_FALSE(Shown("PanelMainMenuObj"));
    EXPECT_TRUE(Shown("PanelLevelSelectObj"));

    // Back: the levels start hiding 0.2 s after the click and are gone 0.2 s later, as the menu returns.
    game.Click("ButtonBack");
    game.StepSeconds(0.2f + 0.2f - 0.05f);
    // The same bracket around 0.4 s: the checks fall at 0.35 s and 0.45 s.
    EXPECT_TRUE(Shown("PanelLevelSelectObj"));
    EXPECT_FALSE(Shown("PanelMainMenuObj"));
    game.StepSeconds(0.1f);
    EXPECT_FALSE(Shown("PanelLevelSelectObj"));
    EXPECT_TRUE(Shown("PanelMainMenuObj"));
    EXPECT_EQ(Scene(), "mainmenu");
}

class FreeRun : public ::testing::TestWithParam<RunnerLevelType> {};

// Runs once for each road in the list below, each time with a game of its own.
TEST_P(FreeRun, ALevelItemStartsTheGameSceneOnItsRoad) {
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    game.Click("ButtonFreeRun");
    // Well past the 0.26 s that the panels take to swap, so the level items are up before one is
    // clicked.
    game.StepSeconds(0.6f);
    // The item is found by the name of the enum value, so the objects in the scene must be named
    // to match.
    game.Click(std::string("Level") + RunnerLevelTypeName(GetParam()));
    ASSERT_TRUE(ReachGame(game));
    // Both are checked: the road asked for and the road in use once loading is complete.
    EXPECT_EQ(Controller::targetRunnerLevelType, GetParam());
    EXPECT_EQ(Controller::curRunnerLevelType, GetParam());
    EXPECT_TRUE(game.Errors().empty());
}

// The last argument names each test after its road. gtest needs these names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachRoad, FreeRun,
                         ::testing::Values(RunnerLevelType::City, RunnerLevelType::Village,
                                           RunnerLevelType::Hutor),
                         [](const auto& info) { return std::string(RunnerLevelTypeName(info.param)); });

TEST(StoryMode, LeadsThroughTheMapToTheGameSceneOnTheChosenRoad) {
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    game.Click("ButtonStoryMode");
    ASSERT_TRUE(game.StepUntil([] { return Scene() == "map"; }, 120));
    game.Step(2);
    game.Click("LevelHutor");
    ASSERT_TRUE(ReachGame(game));
    EXPECT_EQ(Controller::curRunnerLevelType, RunnerLevelType::Hutor);

    // The map's way back.
    Scenes::Load("map");
    game.Step(2);
    game.Click("ButtonMainMenu");
    EXPECT_TRUE(game.StepUntil([] { return Scene() == "mainmenu"; }, 120));
    EXPECT_TRUE(game.Errors().empty());
}

// The story map, from the middle of the screen.
class StoryMap : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests below use `scroll`
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(game.Start("map"));
        game.Step(2);
        scroll = Objects::Find("Map")->GetBehaviour<SmoothScroll>();
        ASSERT_NE(scroll, nullptr);
    }
    glm::vec3 MapAt() const { return scroll->Object().Position(); }
    // Screen pixels per world unit of the orthographic map camera.
    static float PixelsPerUnit() { return 720.0f / 17.0f; }

    GameHarness game;
    SmoothScroll* scroll = nullptr;
    const glm::vec2 centre{640, 300};
};

TEST_F(StoryMap, TheMapFollowsTheFingerThenGlidesOnAndSlowsToAStop) {
    const glm::vec3 start = MapAt();
    // A swipe of a few pixels keeps the map's edges outside the screen, so the pull-back does not
    // mix with the glide.
    game.Swipe(centre, centre + glm::vec2(12, 4), 6);
    const glm::vec3 released = MapAt();
    // The scale is 720 / 17, about 42.35 pixels per unit, so 12 pixels are 0.283 units and 4 are
    // 0.094. The tolerance of 0.01 is less than half a pixel.
    EXPECT_NEAR(released.x - start.x, 12 / PixelsPerUnit(), 0.01f) << "the map kept under the finger";
    EXPECT_NEAR(released.y - start.y, 4 / PixelsPerUnit(), 0.01f);
    EXPECT_TRUE(scroll->bTranslating);
    EXPECT_FALSE(scroll->doLerp) << "no edge came inside the screen";

    game.Step();
    // The distance of the first frame after the release is the measure for the whole glide.
    const float firstStep = MapAt().x - released.x;
    EXPECT_GT(firstStep, 0) << "it glides on the way it was thrown";
    ASSERT_TRUE(game.StepUntil([&] { return !scroll->bTranslating; }, 600));
    const glm::vec3 stopped = MapAt();
    // At a speed that never grows, ten times the first frame's distance takes more than ten
    // frames, so a glide cut off early fails here.
    EXPECT_GT(stopped.x - released.x, 10 * firstStep) << "and slows down gradually";
    game.Step(30);
    EXPECT_FALSE(scroll->doLerp);
    // Compared exactly: after the stop, thirty more frames must not move the map at all.
    EXPECT_EQ(MapAt(), stopped);
}

TEST_F(StoryMap, APressWithoutMovementGivesNoGlide) {
    const glm::vec3 start = MapAt();
    game.Tap(centre);
    // Pressing and releasing at one point leaves a delta of exactly zero, so no tolerance is
    // needed.
    EXPECT_EQ(scroll->v3Delta, glm::vec3(0));
    game.Step();
    EXPECT_FALSE(scroll->bTranslating);
    EXPECT_EQ(MapAt(), start);
}

TEST_F(StoryMap, DraggedPastTheLeftEdgeItIsPulledBackToItsMarker) {
    // 560 pixels are about 13.2 units to the right, enough to bring the map's left edge into the
    // screen.
    game.Swipe(centre, centre + glm::vec2(560, 0), 4);
    EXPECT_TRUE(scroll->doLerp);
    // Read from the scene, so the test still holds if the marker is moved.
    const float target = Objects::Find("LerpBack_Down_Left")->Position().x;
    EXPECT_FLOAT_EQ(scroll->lerpTarget.x, target);
    ASSERT_TRUE(game.StepUntil([&] { return !scroll->doLerp; }, 600));
    // The map has to arrive within half a unit of the marker, not exactly on it.
    EXPECT_NEAR(MapAt().x, target, 0.5f);
    EXPECT_FALSE(scroll->bTranslating) << "the pull-back cancels the glide";
}

TEST_F(StoryMap, ACornerOvershootCorrectsBothAxes) {
    // Ends at (80, 630), still on the screen, after about 13.2 units left and 7.8 up.
    game.Swipe(centre, centre + glm::vec2(-560, 330), 4);
    ASSERT_TRUE(scroll->doLerp);
    const glm::vec3 upRight = Objects::Find("LerpBack_UP_Right")->Position();
    // Each axis takes its own marker: x comes from the upper right one and y from the lower left
    // one, so the target matches neither marker as a whole.
    EXPECT_FLOAT_EQ(scroll->lerpTarget.x, upRight.x);
    EXPECT_FLOAT_EQ(scroll->lerpTarget.y, Objects::Find("LerpBack_Down_Left")->Position().y)
        << "dragged up and left: the right and bottom edges came in";
    ASSERT_TRUE(game.StepUntil([&] { return !scroll->doLerp; }, 600));
    EXPECT_NEAR(MapAt().x, upRight.x, 0.5f);
}

TEST_F(StoryMap, ALevelButtonRidesOnTheMap) {
    SceneObject* pin = Objects::Find("LevelVillage");
    ASSERT_NE(pin, nullptr);
    const Rect before = UIRect::Of(*pin).ScreenRect();
    game.Swipe(centre, centre + glm::vec2(40, 0), 4);
    game.Step(10);
    const Rect after = UIRect::Of(*pin).ScreenRect();
    // The drag alone accounts for 40 pixels, so more than 41 shows that the button was also
    // carried by the glide in the ten frames after it.
    EXPECT_GT(after.x - before.x, 41.0f) << "moved with the drag and the glide";
}
