// The notice that progress cannot be saved: shown while the stored values cannot reach their file, in
// the player's language, in a thin strip at the top edge, and gone again once saving works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/Helpers.h"
#include "game/lang/TextMessage.h"
#include "game/ui/StoreNotice.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/store/StoreFlush.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"
#include "tests/store/FaultyDisk.h"
#include "tests/store/StoreTestSupport.h"

using platform::StoredValues;
using platform::testing::FaultyDisk;
using platform::testing::TempDir;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

namespace fs = std::filesystem;

// The player's saved progress: 92 coins and a best score of 500.
void SavedProgress(const fs::path& path) {
    platform::Store store(path);
    store.SetInt("money", 92);
    store.SetInt("BestScore", 500);
}

// The notice's part of that name: the one on screen, not its template.
platform::SceneObject* Notice(const char* name) {
    platform::SceneObject* notice = StoreNotice::instance.Get();
    return notice ? notice->FindChild(name) : nullptr;
}

bool NoticeShown(GameHarness&) {
    platform::SceneObject* strip = Notice("StoreNoticeStrip");
    return strip && strip->ActiveInHierarchy();
}

std::string NoticeText(GameHarness&) {
    platform::SceneObject* label = Notice("StoreNoticeStrip/TextStoreNotice");
    return label ? label->GetBehaviour<platform::Text>()->text : "(no label)";
}

std::string TextOf(const char* name) {
    auto* text = Helpers::Find<platform::Text>(name);
    return text ? text->text : "(no label)";
}

// The catalogue's line for the notice in that language.
std::string CatalogueLine(const std::string& language) {
    std::ifstream in(fs::path(SPRINTWAY_ASSETS_DIR) / "resources/Texts" / (language + ".txt"));
    std::string line;
    for (int id = 0; id <= static_cast<int>(TextMessage::progressNotSaved) && std::getline(in, line); ++id) {
    }
    return line;
}

class StoreNoticeOnScreen : public ::testing::TestWithParam<glm::ivec2> {};

INSTANTIATE_TEST_SUITE_P(Screens, StoreNoticeOnScreen,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 480)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// A second copy of the game finds the file held by the first: it plays in memory and says so, in the
// menus and through the run, from a strip at the top edge that leaves the road alone.
TEST_P(StoreNoticeOnScreen, ASecondCopyOfTheGameSaysItsProgressIsNotSaved) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    platform::Store first(path);
    first.SetInt("money", 92);
    first.FlushIfChanged();
    GameOptions options;
    options.screenWidth = GetParam().x;
    options.screenHeight = GetParam().y;
    GameHarness game(options);
    game.engine.System<platform::StoreFlush>();
    StoredValues::Open(path);

    ASSERT_TRUE(game.LoadToShop());
    EXPECT_TRUE(NoticeShown(game));
    EXPECT_EQ(NoticeText(game), "progress will not be saved");
    const float width = float(GetParam().x), height = float(GetParam().y);
    ASSERT_NE(Notice("StoreNoticeStrip"), nullptr);
    platform::Rect r = Notice("StoreNoticeStrip")->GetBehaviour<platform::UIRect>()->ScreenRect();
    EXPECT_GE(r.YMax(), height - 1) << "at the top edge";
    EXPECT_GE(r.y, height * 0.93f) << "thin: it leaves the road and the horizon alone";
    EXPECT_GE(r.x, width * 0.25f);
    EXPECT_LE(r.XMax(), width * 0.75f);

    game.Click("ButtonPlay_players");
    game.StepSeconds(3);
    EXPECT_TRUE(NoticeShown(game)) << "through the run";
    StoredValues::Close();
}

TEST(StoreNotice, ComesWithAFullDiskShowsWhatWasSavedAndGoesWhenTheDiskHasRoom) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    SavedProgress(path);
    FaultyDisk disk(dir.Path());
    GameHarness game;
    game.engine.System<platform::StoreFlush>();
    disk.LeaveRoom(0);
    StoredValues::Open(path);

    ASSERT_TRUE(game.LoadToShop());
    EXPECT_EQ(TextOf("TextMoney_players"), "92") << "the saved coins, not a fresh start";
    EXPECT_TRUE(NoticeShown(game)) << "the shop's first writes did not fit";

    disk.Free();
    game.Step();
    EXPECT_TRUE(StoredValues::CanSave());
    game.StepSeconds(StoreNotice::kShownAtLeast - 0.5f);
    EXPECT_TRUE(NoticeShown(game)) << "held a moment, so that it does not flicker";
    game.StepSeconds(1);
    EXPECT_FALSE(NoticeShown(game));
    StoredValues::Close();

    platform::Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 92);
    EXPECT_EQ(reopened.GetInt("BestScore"), 500);
    EXPECT_EQ(reopened.GetInt("player0"), 1) << "what the shop wrote while the disk was full";
}

TEST(StoreNotice, StaysAwayWhileSavingWorks) {
    TempDir dir;
    GameHarness game;
    game.engine.System<platform::StoreFlush>();
    StoredValues::Open(dir / "stored-values.db");
    ASSERT_TRUE(game.LoadToShop());
    game.Click("ButtonPlay_players");
    game.StepSeconds(2);
    EXPECT_FALSE(NoticeShown(game));
    EXPECT_NE(Notice("StoreNoticeStrip"), nullptr);
    StoredValues::Close();
}

class StoreNoticeLanguage : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(StoreNotice, StoreNoticeLanguage,
                         ::testing::Values("English", "Russian", "Indonesian", "Portuguese", "Turkish",
                                           "Spanish", "Polish"));

TEST_P(StoreNoticeLanguage, SpeaksThePlayersLanguage) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    platform::Store first(path);
    GameOptions options;
    options.language = GetParam();
    GameHarness game(options);
    StoredValues::Open(path);
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    EXPECT_TRUE(NoticeShown(game));
    std::string line = CatalogueLine(GetParam());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(NoticeText(game), line);
    StoredValues::Close();
}

}  // namespace
