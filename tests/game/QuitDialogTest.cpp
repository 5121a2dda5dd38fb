// Escape in the character shop asks before quitting: Escape again or "Yes" quits, anything else
// stays in the shop; the question is in the player's language.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/Controller.h"
#include "game/flow/QuitDialog.h"
#include "game/state/StaticParams.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

bool Asking() {
    return QuitDialog::instance && QuitDialog::instance->IsAsking();
}

void Escape(GameHarness& game) {
    game.TapKey(Key::Escape);
    game.Step();  // laid out
}

}  // namespace

TEST(QuitDialog, EscapeAsksAndOnlyEscapeOrYesQuits) {
    struct Answer {
        const char* name;
        std::function<void(GameHarness&)> give;
        bool quits;
    };
    const Answer answers[] = {
        {"Escape again", [](GameHarness& g) { g.TapKey(Key::Escape); }, true},
        {"Yes", [](GameHarness& g) { g.Click("ButtonQuitYes"); }, true},
        {"No", [](GameHarness& g) { g.Click("ButtonQuitNo"); }, false},
        {"another key", [](GameHarness& g) { g.TapKey(Key::Space); }, false},
        {"a press beside the card",
         [](GameHarness& g) {
             g.Tap({40, 40});
         },
         false},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        GameHarness game;
        ASSERT_TRUE(game.StartFromPreload());
        Escape(game);
        ASSERT_TRUE(Asking());
        EXPECT_FALSE(Device::QuitRequested()) << "the first Escape only asks";
        EXPECT_EQ(QuitDialog::instance->textQuestion->text, "<b>Quit the game?</b>");
        answer.give(game);
        game.Step();
        EXPECT_EQ(Device::QuitRequested(), answer.quits);
        EXPECT_FALSE(Asking());
        if (!answer.quits) {
            EXPECT_EQ(Controller::instance->currentGameMenu, GameMenu::shopPlayer);
            game.Click("ButtonPlay_players");
            EXPECT_FALSE(StaticParams::isGameOver) << "the shop answers again";
        }
    }
}

TEST(QuitDialog, AsksInThePlayersLanguageAndNowhereButTheCharacterShop) {
    GameOptions options;
    options.language = "Russian";
    GameHarness game(options);
    ASSERT_TRUE(game.StartFromPreload());
    Escape(game);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(QuitDialog::instance->textQuestion->text, "<b>Выйти из игры?</b>");
    EXPECT_EQ(QuitDialog::instance->textYes->text, "<b>Да</b>");
    EXPECT_EQ(QuitDialog::instance->textNo->text, "Нет");
    game.Click("ButtonQuitNo");

    game.Click("ButtonChangeShop");
    Escape(game);
    EXPECT_FALSE(Asking()) << "the bonus shop's Escape goes back";
    EXPECT_EQ(Controller::instance->currentGameMenu, GameMenu::shopPlayer);
    game.Click("ButtonPlay_players");
    Escape(game);
    EXPECT_FALSE(Asking()) << "not during a run";
    EXPECT_FALSE(Device::QuitRequested());
}
