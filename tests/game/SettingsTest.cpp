// The player's settings through the real settings panel: they survive a restart (a second engine on
// the same stored values), a rebound key drives its action while the one it replaced does not, a
// damaged store falls back to defaults, reduced motion keeps the road from swinging, a window change
// reaches the window, and a language picked changes every label at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/settings/GameSettings.h"
#include "game/settings/PanelSettings.h"
#include "game/tasks/TaskController.h"
#include "platform/device/Device.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/RunByHand.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;
using testing_support::StartRunByHand;

namespace {

// Presses the panel's control at that path as a player would, on its centre.
void Press(GameHarness& game, const std::string& path) {
    // An ASSERT in a helper ends the helper, not the test: a missing control is reported with its
    // path, no tap is sent, and the calling test runs on to its own checks.
    SceneObject* panel = Helpers::Find("PanelSettings");
    SceneObject* o = panel ? panel->FindChild(path) : nullptr;
    ASSERT_NE(o, nullptr) << path;
    auto* rect = o->GetBehaviour<UIRect>();
    ASSERT_NE(rect, nullptr) << path;
    game.Tap(rect->ScreenRect().Center());
}

std::string LabelOf(const std::string& path) {
    SceneObject* o = Helpers::Find("PanelSettings")->FindChild(path);
    return o ? o->GetBehaviour<Text>()->text : "<none>";
}

// Leaves the panel shown, which Press and LabelOf rely on. A failed ASSERT here returns to the
// caller, so later failures in the same test may only follow from this one.
void OpenFromMainMenu(GameHarness& game) {
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    game.Click("ButtonSettings");
    game.Step();
    ASSERT_TRUE(PanelSettings::instance && PanelSettings::instance->IsShown());
}

TEST(Settings, SurviveARestart) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sprintway-settings-" + std::to_string(testing_support::ProcessId()) + ".db");
    std::filesystem::remove(file);
    {
        GameHarness game;
        StoredValues::Open(file);
        OpenFromMainMenu(game);
        for (int i = 0; i < 3; ++i)
            Press(game, "Card/RowMusic/ButtonMinus");
        Press(game, "Card/RowEffects/ButtonMinus");
        Press(game, "Card/RowMotion/ButtonValue");
        Press(game, "Card/RowKeyLeft/ButtonKey1");
        game.TapKey(Key::J);
        EXPECT_EQ(LabelOf("Card/RowMusic/Value"), "70%");
        EXPECT_EQ(LabelOf("Card/RowKeyLeft/ButtonKey1/Label"), "J");
        game.Step();
    }
    EXPECT_EQ(GameSettings::musicVolume, 1.0f) << "the engine's end restores the start values";
    {
        GameHarness game;  // closes the file: a fresh process would open it again
        StoredValues::Open(file);
        OpenFromMainMenu(game);
        EXPECT_FLOAT_EQ(GameSettings::musicVolume, 0.7f);
        EXPECT_FLOAT_EQ(GameSettings::effectsVolume, 0.9f);
        EXPECT_TRUE(GameSettings::reducedMotion);
        EXPECT_EQ(GameSettings::keys[size_t(KeyAction::left)][1], Key::J);
        EXPECT_EQ(LabelOf("Card/RowMusic/Value"), "70%");
        EXPECT_EQ(LabelOf("Card/RowMotion/ButtonValue/Label"), "On");
        EXPECT_EQ(LabelOf("Card/RowKeyLeft/ButtonKey1/Label"), "J");
    }
    StoredValues::Close();
    std::filesystem::remove(file);
}

// Left starts with the left arrow in slot 0 and A in slot 1. The two binds replace both, leaving
// left with D and J, and right with its arrow alone because D was taken from it.
TEST(Settings, AReboundKeyDrivesItsActionAndTheOldOneNoLonger) {
    GameHarness game;
    PlayerMoveVer3* runner = StartRunByHand(game);
    ASSERT_NE(runner, nullptr);
    struct Case {
        const char* what;
        Key key;
        float sideways;  // how the lane the runner wants moves
    };
    ASSERT_TRUE(GameSettings::Bind(KeyAction::left, 1, Key::J));
    ASSERT_TRUE(GameSettings::Bind(KeyAction::left, 0, Key::D)) << "D leaves the right action";
    // The order matters: J moves one lane left, the two replaced keys do nothing, the right arrow
    // moves back, and D goes left again. The runner thus needs no more than one lane beside the
    // one it starts in.
    for (Case c :
         {Case{"the new key", Key::J, -1}, Case{"the replaced letter", Key::A, 0},
          Case{"the replaced arrow", Key::Left, 0}, Case{"the other action's remaining key", Key::Right, +1},
          Case{"a key taken from another action", Key::D, -1}}) {
        SCOPED_TRACE(c.what);
        game.StepSeconds(0.5f);
        // Read after the pause and just before the tap, so the difference holds this key's effect
        // and nothing from the case before.
        const float before = runner->wantedPosition.x;
        game.TapKey(c.key);
        const float moved = runner->wantedPosition.x - before;
        // Reduced to its sign, the move can be compared with -1, 0 or +1 whatever the width of a
        // lane.
        EXPECT_EQ(moved > 0 ? 1.0f : moved < 0 ? -1.0f : 0.0f, c.sideways);
    }
    EXPECT_FALSE(GameSettings::Bind(KeyAction::jump, 0, Key::P)) << "P pauses";
    EXPECT_FALSE(GameSettings::Bind(KeyAction::jump, 0, Key::Escape));
}

// Three answers to a waiting key button: Escape ends the wait and keeps W, P is ignored and the
// wait goes on, and Space is taken and stored. The ".alt" key holds slot 1; slot 0 is stored under
// the name without it.
TEST(Settings, TheKeyButtonTakesTheNextKeyAndEscapeGivesUp) {
    GameHarness game;
    OpenFromMainMenu(game);
    Press(game, "Card/RowKeyJump/ButtonKey1");
    game.TapKey(Key::Escape);
    EXPECT_EQ(GameSettings::keys[size_t(KeyAction::jump)][1], Key::W);
    EXPECT_EQ(LabelOf("Card/RowKeyJump/ButtonKey1/Label"), "W");
    Press(game, "Card/RowKeyJump/ButtonKey1");
    game.TapKey(Key::P);  // kept by the game: still waiting
    game.TapKey(Key::Space);
    EXPECT_EQ(GameSettings::keys[size_t(KeyAction::jump)][1], Key::Space);
    EXPECT_EQ(StoredValues::GetString("settings.key.jump.alt"), "Space");
    Press(game, "Card/ButtonResetKeys");
    EXPECT_EQ(GameSettings::keys[size_t(KeyAction::jump)][1], Key::W);
}

// Each bad value has its own outcome. Volumes are pulled into 0 to 1, so 7.5 becomes 1 and -2
// becomes 0 rather than the default. An unknown key name and the reserved Escape give way to the
// default key. A valid key that another action already holds leaves the slot empty, and a 5 by
// 99999 window counts as not stored.
TEST(Settings, ADamagedStoreFallsBackToDefaults) {
    GameHarness game;
    StoredValues::SetFloat("settings.musicVolume", 7.5f);
    StoredValues::SetFloat("settings.effectsVolume", -2);
    StoredValues::SetString("settings.key.left", "NoSuchKey");
    StoredValues::SetString("settings.key.right", "Escape");
    StoredValues::SetString("settings.key.jump", "A");  // already the left action's
    StoredValues::SetInt("settings.windowWidth", 5);
    StoredValues::SetInt("settings.windowHeight", 99999);
    ASSERT_TRUE(game.Start("mainmenu"));
    EXPECT_EQ(GameSettings::musicVolume, 1.0f);
    EXPECT_EQ(GameSettings::effectsVolume, 0.0f);
    EXPECT_EQ(GameSettings::keys[size_t(KeyAction::left)][0], Key::Left);
    EXPECT_EQ(GameSettings::keys[size_t(KeyAction::right)][0], Key::Right);
    EXPECT_EQ(GameSettings::keys[size_t(KeyAction::jump)][0], Key::None) << "one key, one action";
    EXPECT_FALSE(GameSettings::HasStoredWindowMode());
}

TEST(Settings, AWindowChangeIsStoredAndReachesTheWindow) {
    GameHarness game;
    OpenFromMainMenu(game);
    // Discards any request left over from the start, so the one read next can only come from the
    // press.
    Device::TakeWindowModeRequest();
    Press(game, "Card/RowFullscreen/ButtonValue");
    std::optional<WindowMode> mode = Device::TakeWindowModeRequest();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->fullscreen);
    EXPECT_EQ(StoredValues::GetInt("settings.fullscreen"), 1);
    Press(game, "Card/RowWindow/ButtonValue");
    mode = Device::TakeWindowModeRequest();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->width, 1600);
    EXPECT_EQ(mode->height, 900);
    EXPECT_EQ(LabelOf("Card/RowWindow/ButtonValue/Label"), "1600 × 900");
    EXPECT_TRUE(GameSettings::HasStoredWindowMode());

    // The window's own F11 leaves the setting where the window is.
    ASSERT_TRUE(Device::windowModeChanged);
    // The test plays the window's part by calling the handler itself. The sizes are 0 here, and
    // what is checked is that both the store and the live setting follow the fullscreen flag.
    Device::windowModeChanged({false, 0, 0});
    EXPECT_EQ(StoredValues::GetInt("settings.fullscreen"), 0);
    EXPECT_FALSE(GameSettings::fullscreen);
}

TEST(Settings, ReducedMotionKeepsTheRoadFromSwinging) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        GameHarness game;
        // Stored before the run starts, since the start is when the settings are read. Each pass
        // has its own harness, so the first pass leaves nothing for the second.
        if (reduced) StoredValues::SetInt("settings.reducedMotion", 1);
        ASSERT_NE(StartRunByHand(game), nullptr);
        game.StepSeconds(5);
        // Reduced motion must give exactly 0. With full motion the road may swing to either side,
        // so the size of the bend is checked and not its sign.
        float bend = Controller::instance->curvedController->BendY();
        if (reduced)
            EXPECT_EQ(bend, 0.0f);
        else
            EXPECT_GT(std::abs(bend), 1.0f);
    }
}

}  // namespace

namespace {

std::string ShownText(const std::string& name) {
    SceneObject* o = Helpers::Find(name);
    Text* t = o ? o->GetBehaviour<Text>() : nullptr;
    return t ? t->text : "<none>";
}

std::string FontOf(const std::string& name) {
    SceneObject* o = Helpers::Find(name);
    Text* t = o ? o->GetBehaviour<Text>() : nullptr;
    return t ? t->font : "<none>";
}

std::string FreeRunLabel() {
    return Helpers::Find("ButtonFreeRun")->FindChild("Label")->GetBehaviour<Text>()->text;
}

}  // namespace

TEST(Settings, APickedLanguageChangesEveryLabelAtOnceAndIsKeptForTheNextStart) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sprintway-language-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    const std::string value = "Card/RowLanguage/ButtonValue/Label";
    {
        GameHarness game;
        StoredValues::Open(file);
        OpenFromMainMenu(game);
        EXPECT_EQ(LabelOf(value), "English") << "the device's language until the player picks one";
        EXPECT_EQ(FontOf("TextTaskOfGame"), "DejaVuSans");
        Press(game, "Card/RowLanguage/ButtonValue");
        EXPECT_EQ(LabelOf(value), "Русский");
        EXPECT_EQ(FreeRunLabel(), "<b>Свободный забег</b>") << "the menu behind the panel too";
        EXPECT_EQ(LabelOf("Card/Title"), "НАСТРОЙКИ");
        EXPECT_EQ(LabelOf("Card/RowMotion/ButtonValue/Label"), "Выкл.") << "values that code sets";
        EXPECT_EQ(ShownText("TextTaskOfGame"), "Собери 100 ключей и получи героя бесплатно");
        EXPECT_EQ(FontOf("TextTaskOfGame"), "DejaVuSans-Bold") << "the Cyrillic font";
        EXPECT_EQ(StoredValues::GetString(Language::kStoredLanguage), "Russian");
        Press(game, "Card/RowLanguage/ButtonValue");
        EXPECT_EQ(LabelOf(value), "Bahasa Indonesia");
        EXPECT_EQ(FreeRunLabel(), "<b>Lari bebas</b>");
        EXPECT_EQ(FontOf("TextTaskOfGame"), "DejaVuSans") << "its own font back";
        for (const char* next : {"Português", "Türkçe", "Español", "Polski", "English", "Русский"}) {
            Press(game, "Card/RowLanguage/ButtonValue");
            EXPECT_EQ(LabelOf(value), next);
        }
        for (int i = 0; i < 5; ++i)
            Press(game, "Card/RowLanguage/ButtonValue");
        EXPECT_EQ(LabelOf(value), "Polski");
        EXPECT_TRUE(game.Errors().empty());
        game.Step();
    }
    {
        GameOptions options;
        options.language = "Russian";  // the pick wins over the device
        GameHarness game(options);
        StoredValues::Open(file);
        OpenFromMainMenu(game);
        EXPECT_EQ(Language::sLanguage, "Polish");
        EXPECT_EQ(LabelOf(value), "Polski");
        EXPECT_EQ(FreeRunLabel(), "<b>Wolny bieg</b>");
        EXPECT_EQ(LabelOf("Card/RowMusic/Name"), "Muzyka");
        EXPECT_EQ(FontOf("TextTaskOfGame"), "DejaVuSans");
    }
    StoredValues::Close();
    std::filesystem::remove(file);
    {
        GameOptions options;
        options.language = "Ukrainian";
        GameHarness game(options);
        OpenFromMainMenu(game);
        EXPECT_EQ(LabelOf(value), "Українська") << "a device language with no catalogue of its own";
        EXPECT_EQ(FreeRunLabel(), "<b>Free run</b>");
        EXPECT_EQ(FontOf("TextTaskOfGame"), "DejaVuSans-Bold");
    }
}

TEST(Settings, APickedLanguageReachesTheGameScenesTextsAndTheDate) {
    GameHarness game;
    ASSERT_TRUE(game.LoadToShop());
    Language::SetLanguage("Spanish");
    game.Step();
    EXPECT_EQ(Helpers::Find("ButtonPlay_players")->FindChild("Label")->GetBehaviour<Text>()->text,
              "<b>JUGAR</b>");
    EXPECT_EQ(ShownText("TextPauseSound"), "Sonido: sí");
    platform::DateTime sunday(2027, 1, 3, 12, 0, 0);
    EXPECT_EQ(TaskController::LongDate(sunday), "domingo, 3 de enero de 2027");
    Language::SetLanguage("Turkish");
    EXPECT_EQ(TaskController::LongDate(sunday), "3 Ocak 2027, Pazar");
    Language::SetLanguage("English");
    EXPECT_EQ(TaskController::LongDate(sunday), "Sunday, January 3, 2027");
}
