// Games services: the asynchronous sign-in, score reports kept in SQLite, and the leaderboard screen.
#include <vector>

#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

namespace {

// Keeps the rows' order, so a comparison with a plain list checks the ranking as well as the
// values.
std::vector<std::int64_t> Scores(const std::vector<LeaderboardRow>& rows) {
    std::vector<std::int64_t> out;
    for (auto& r : rows)
        out.push_back(r.score);
    return out;
}

}  // namespace

// Wraps the whole chain from sign-in through report to board, where each step starts only from the
// previous step's answer. Frames or drains must run for it to move on.
class GamesServicesTest : public SdkTest {
  protected:
    // The game's rating button: sign in, report the best score, and show the board once it's in.
    void RatingButton(std::int64_t best) {
        GamesServices::Activate();
        // Copied into the callback by value, because the sign-in answers after this method has
        // returned.
        std::string id = BuildSettings::GetString(settings::kLeaderboardId);
        GamesServices::Player().SignIn([this, best, id](bool) {
            // The flag passed in is ignored in favour of the player's own state; a failed sign-in
            // ends the chain with nothing added to reports.
            if (!GamesServices::Player().IsSignedIn()) return;
            GamesServices::ReportScore(best, id, [this](bool ok) {
                reports.push_back(ok);
                if (ok) GamesServices::ShowLeaderboard(BuildSettings::GetString(settings::kLeaderboardId));
            });
        });
    }
    std::vector<bool> reports;
};

TEST_F(GamesServicesTest, ReportedScoresShowInTheLeaderboardHighestFirst) {
    StartEngine();
    RatingButton(500);
    EXPECT_FALSE(GamesServices::Player().IsSignedIn()) << "sign-in answers at a later frame";
    // The sign-in and the report each answer through a later frame, so one frame may not be enough
    // for both.
    Frames(3);
    EXPECT_TRUE(GamesServices::Player().IsSignedIn());
    EXPECT_EQ(reports, std::vector<bool>{true});
    const LeaderboardOverlayState& board = LeaderboardOverlay::State();
    ASSERT_TRUE(board.visible);
    EXPECT_EQ(board.leaderboardId, "test-leaderboard-best-score");
    ASSERT_EQ(board.rows.size(), 1u);
    EXPECT_EQ(board.rows[0], (LeaderboardRow{1, "local-player", "Player", 500}));
    EXPECT_TRUE(SdkOverlayBlocksInput());

    Tap({640, 360});
    EXPECT_FALSE(LeaderboardOverlay::State().visible) << "a press closes the board";

    // 1500 is reported twice on purpose, and the null completion shows that a caller needn't wait
    // for an answer.
    for (std::int64_t s : {1500, 1000, 1500, 20})
        GamesServices::ReportScore(s, "test-leaderboard-best-score", nullptr);
    // This would top the list if boards weren't kept apart.
    GamesServices::ReportScore(99999, "another-board", nullptr);
    RatingButton(1200);
    Frames(3);
    ASSERT_TRUE(LeaderboardOverlay::State().visible);
    EXPECT_EQ(Scores(LeaderboardOverlay::State().rows),
              (std::vector<std::int64_t>{1500, 1200, 1000, 500, 20}))
        << "one row per distinct score, only this board's";
    // The repeated 1500 takes a single rank, so 1200 is second rather than third.
    EXPECT_EQ(LeaderboardOverlay::State().rows[1].rank, 2);
}

TEST_F(GamesServicesTest, BoardShowsTheTopTenAndOutlivesTheProcess) {
    GamesServices::Activate();
    GamesServices::Player().SignIn(nullptr);
    // No engine is started in this test, so draining the queue by hand delivers the sign-in's
    // answer.
    MainThread::Drain();
    // Twelve scores from 10 to 120, two more than the board shows, so 10 and 20 must drop out.
    for (int s = 1; s <= 12; ++s)
        GamesServices::ReportScore(s * 10, "board", nullptr);
    GamesServices::Reset();  // closes the file, as a restart would

    // Activation and sign-in are repeated after the reset, and no score is reported again, so the
    // rows below can come only from the file.
    GamesServices::Activate();
    GamesServices::Player().SignIn(nullptr);
    MainThread::Drain();
    GamesServices::ShowLeaderboard("board");
    EXPECT_EQ(Scores(LeaderboardOverlay::State().rows),
              (std::vector<std::int64_t>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30}));
    EXPECT_TRUE(std::filesystem::exists(dir / "leaderboard.db"));
}

TEST_F(GamesServicesTest, FailedSignInReportsNothingAndShowsNoBoard) {
    // Has to be set before SignIn is called for the attempt to fail.
    BuildSettings::Set("games.signInSucceeds", "false");
    std::vector<bool> signIns;
    GamesServices::Activate();
    GamesServices::Player().SignIn([&](bool ok) { signIns.push_back(ok); });
    MainThread::Drain();
    EXPECT_EQ(signIns, std::vector<bool>{false});
    EXPECT_FALSE(GamesServices::Player().IsSignedIn());

    // A report made while signed out still gets an answer: false, delivered at the drain and not
    // during the call.
    GamesServices::ReportScore(10, "board", [&](bool ok) { reports.push_back(ok); });
    EXPECT_TRUE(reports.empty()) << "completions never run inline";
    MainThread::Drain();
    EXPECT_EQ(reports, std::vector<bool>{false});
    // Without a sign-in the request is ignored and the board stays hidden.
    GamesServices::ShowLeaderboard("board");
    EXPECT_FALSE(LeaderboardOverlay::State().visible);
}
