// The four daily tasks in the real game scene, with the real server-time server on loopback choosing
// the day of each launch and the stored values kept in a file from one launch to the next: counts,
// completion, the messages after a game over, paying once a day, the streak over launches, the day's
// crystal on the road, and life without a server day.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "game/flow/Controller.h"
#include "game/lang/Language.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/tasks/EZ_Time.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/Task_CountPlay.h"
#include "game/tasks/Task_Crystals.h"
#include "game/tasks/Task_DailyPlay.h"
#include "game/tasks/Task_TimePlay.h"
#include "platform/core/MainThread.h"
#include "platform/core/Objects.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"
#include "tests/game/TimeServerProcess.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;
using testing_support::NoonOfDay;
using testing_support::TimeServerProcess;

namespace {

// A leap year, so it has a day 366, which one of the streak cases needs.
constexpr int kYear = 2024;

// Writes a day the way the stored keys do: day 100 of 2024 gives 2024100 and day 1 gives 2024001.
// The factor of 1000 keeps three digits for the day, so two dates cannot share a stamp.
std::string Stamp(int year, int day) {
    return std::to_string(year * 1000 + day);
}

// A phone: its stored values live in a file that every launch opens again.
class Phone {
  public:
    Phone() {
        static int made = 0;
        // The process id separates test programs running at the same time, and the counter
        // separates phones within one of them. A leftover file of that name is removed so that
        // each phone starts empty.
        file_ = std::filesystem::temp_directory_path() /
                ("sprintway-tasks-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".db");
        std::filesystem::remove(file_);
    }
    ~Phone() {
        // The order matters: the game goes first because it may still use the store, then the
        // store is closed, and only then are the file and its -wal and -shm companions deleted.
        game_.reset();
        StoredValues::Close();
        for (const char* end : {"", "-wal", "-shm"})
            std::filesystem::remove(file_.string() + end);
    }

    // Ends the launch before (if any) and starts the game with the server answering noon of that day
    // of `year`; steps until the server time is known and the shop is on screen.
    GameHarness& LaunchOn(int day, int year = kYear) {
        server_.reset();
        // Noon leaves half a day on either side, so the time a launch takes cannot tip the date
        // over. The server is a member because it must go on answering while the game starts.
        server_ = std::make_unique<TimeServerProcess>(NoonOfDay(year, day));
        EXPECT_TRUE(server_->Listening());
        return LaunchAt(server_->Url());
    }

    // `neverKnown`: the fetch from `url` fails and is waited out for as long as the test runs.
    GameHarness& LaunchAt(const std::string& url, bool neverKnown = false) {
        game_.reset();
        GameOptions options;
        options.settings["serverTime.url"] = url;
        options.settings["ads.network.offline"] = "true";
        game_ = std::make_unique<GameHarness>(options);
        StoredValues::Open(file_);
        if (neverKnown) EZ_Time::timeout = 1e9f;
        // As a player starts: start-up, the main menu, "Free run", a road.
        EXPECT_TRUE(game_->Start("Preload"));
        if (!neverKnown) WaitForServerTime();
        EXPECT_TRUE(game_->FreeRunFromStartUp());
        if (!crystalsDrop) game_->NoCrystalToday();
        return *game_;
    }

    // Off unless a test is about the crystal: an unsteered runner may meet the day's crystal before
    // the obstacle that ends its run, and its message would join the ones a test counts.
    bool crystalsDrop = false;

    // Valid only after a launch, since there is no game before the first one.
    GameHarness& Game() { return *game_; }

  private:
    // The request runs on a real socket: while it is out, each frame waits for its answer to reach the
    // hand-off, so the fetch ends after the same frames on every run.
    void WaitForServerTime() {
        auto& lines = game_->log.lines;
        auto logged = [&lines](const char* line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        // At most 600 frames, so a server time that never arrives ends in a failed check of the
        // caller and not in an endless loop.
        for (int i = 0; i < 600 && !EZ_Time::isReady; ++i) {
            // The first log line marks the request as sent and the second as answered; only
            // between the two is there anything to wait for.
            if (logged("Getting server time..") && !logged("!link.isDone..")) {
                // Limits the wait by the wall clock, because game time stands still while no frame
                // is stepped.
                auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                // Pending turns nonzero once the answer has been queued for the main thread, and
                // the Step below then lets the game take it up.
                while (MainThread::Pending() == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            }
            game_->Step();
        }
    }

    // Kept for the life of the phone while server and game are replaced at each launch; this is
    // what carries values from one day to the next.
    std::filesystem::path file_;
    std::unique_ptr<TimeServerProcess> server_;
    std::unique_ptr<GameHarness> game_;
};

// Play, no steering: the first obstacle in the middle lane ends the run.
void PlayToGameOver(GameHarness& game) {
    // The checks here are fatal only for this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    game.Click("ButtonPlay_players");
    ASSERT_FALSE(StaticParams::isGameOver);
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60)) << "the runner died";
    // One more frame after the flag goes up lets the tasks react, since callers look for the
    // message straight away.
    game.Step();
}

// Skip the video: back to the character shop.
void BackToShop(GameHarness& game) {
    game.Click("ButtonSkipVideo");
    game.StepSeconds(0.5f);
    ASSERT_EQ(Controller::instance->currentGameMenu, GameMenu::shopPlayer);
}

bool CompletedPanelShows() {
    SceneObject* panel = TaskController::instance->goTaskCompletedPanel.Get();
    // A panel that does not exist counts as not showing.
    return panel && panel->ActiveSelf();
}

std::string CompletedText() {
    return TaskController::instance->textTaskCompletedPanel->text;
}

// What an element of the tasks panel shows once it is opened.
struct Element {
    // Holds copies of the texts, so a later refresh of the panel does not change what was read.
    std::string description, comment;
    bool done = false;
};

Element Shown(const TaskPanelParams& p) {
    return {p.textTaskDescription->text, p.textTextComment->text, p.goImageTaskCompleted->ActiveSelf()};
}

void OpenTasks(GameHarness& game) {
    // Opening the panel refreshes its contents; tests therefore change the stored values first and
    // open it afterwards.
    game.Click("ButtonShowTasks");
    game.Step();  // laid out
    ASSERT_TRUE(TaskController::instance->goPanelTasks->ActiveSelf());
}

// Expected texts come from the same translation as the game's, so the tests do not depend on the
// language in use.
std::string T(TextMessage id) {
    return Language::Translate(id);
}

int Money() {
    return StoredValues::GetInt("money");
}

std::vector<SceneObject*> CrystalsOnRoad() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : Objects::FindAll("Crystal(Clone)", false))
        if (!o->IsDestroyed()) out.push_back(o);
    return out;
}

}  // namespace

TEST(CountPlayTask, TheTwentiethGameOfADayIsMetConfirmedOnceAndThenSilent) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    // Starting from 18, the first game over makes 19 and the second makes 20, which is the goal.
    // Both sides of the limit are tested with two runs instead of twenty.
    StoredValues::SetInt(Stamp(kYear, 100) + "TaskCountPlaytodayGames", 18);
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    EXPECT_FALSE(CompletedPanelShows()) << "19 games";
    ASSERT_NO_FATAL_FAILURE(BackToShop(game));

    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    ASSERT_TRUE(CompletedPanelShows()) << "the 20th game over shows the message";
    EXPECT_EQ(CompletedText(), T(TextMessage::taskCompletedCountPlay));
    EXPECT_EQ(Task_CountPlay::gamesPlayed, 20);
    // Read after the run, when its candies are already in the balance, so the difference below is
    // the reward alone.
    const int before = Money();
    game.Click("ButtonPanelTaskConfirm");
    EXPECT_FALSE(CompletedPanelShows());
    EXPECT_EQ(Money(), before + 400) << "one message pays its own task only";
    // Confirmation keys put the task name before the stamp, whereas the day's counters put the
    // stamp first.
    EXPECT_EQ(StoredValues::GetInt("TaskCountPlay" + Stamp(kYear, 100) + "_confirmed"), 1);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 0);

    ASSERT_NO_FATAL_FAILURE(BackToShop(game));
    // This is game 21, past the goal but already confirmed.
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    EXPECT_FALSE(CompletedPanelShows()) << "confirmed today: no further message";
    ASSERT_NO_FATAL_FAILURE(BackToShop(game));
    ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
    Element e = Shown(Task_CountPlay::instance->currentTaskPanelParams);
    EXPECT_EQ(e.description, T(TextMessage::play20Games));
    EXPECT_EQ(e.comment, T(TextMessage::TaskCompleted));
    EXPECT_TRUE(e.done);
}

TEST(CountPlayTask, UnconfirmedEveryGameOverAfterTheGoalOffersItAgain) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    // The two runs bring the count to 20 and then 21, so the task must count as met from the goal
    // upwards and not just when the count equals it.
    StoredValues::SetInt(Stamp(kYear, 100) + "TaskCountPlaytodayGames", 19);
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    ASSERT_TRUE(CompletedPanelShows());
    const int atGameOver = Money();
    game.Click("ButtonConfirm");  // closed without taking the reward
    EXPECT_FALSE(CompletedPanelShows());
    EXPECT_EQ(Money(), atGameOver);
    ASSERT_NO_FATAL_FAILURE(BackToShop(game));
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    EXPECT_TRUE(CompletedPanelShows()) << "still due";
}

TEST(CountPlayTask, TheCommentCountsTheGamesLeft) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    StoredValues::SetInt(Stamp(kYear, 100) + "TaskCountPlaytodayGames", 13);
    ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
    Element e = Shown(Task_CountPlay::instance->currentTaskPanelParams);
    // Twenty less the 13 stored games leaves 7.
    EXPECT_EQ(e.comment, T(TextMessage::gamesToPlayLeft) + ": 7");
    EXPECT_FALSE(e.done);
}

TEST(TimePlayTask, ARunAddsItsTimeOnceEvenWithThePanelOpenedDuringIt) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    const std::string key = Stamp(kYear, 100) + "_timePlay";
    game.Click("ButtonPlay_players");
    game.StepSeconds(1.0f);
    ASSERT_FALSE(StaticParams::isGameOver);
    game.Click("ButtonShowTasks_InGame");  // adds the second played so far
    game.Step();
    const float midRun = StoredValues::GetFloat(key);
    EXPECT_NEAR(midRun, 1.0f, 0.1f);
    game.Click("PanelTasksBack");
    game.Click("ButtonResume");  // the panel paused the run
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60));
    const float runSeconds = static_cast<float>(Time::GameTime());  // an upper bound of the run
    game.Step();
    const float total = StoredValues::GetFloat(key);
    EXPECT_GT(total, midRun);
    EXPECT_LT(total, runSeconds) << "the seconds before the panel opened are not counted twice";
    EXPECT_EQ(Task_TimePlay::timeSpendOneLevel, 0.0f);

    ASSERT_NO_FATAL_FAILURE(BackToShop(game));
    game.StepSeconds(2.0f);
    ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
    EXPECT_EQ(StoredValues::GetFloat(key), total) << "time in the shop is not play";
}

TEST(TimePlayTask, TheGoalIsMetOnlyPastItsMinutes) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    // 570 seconds, so 30 are left of the 600. The panel shows whole minutes, hence the 0 although
    // the goal is not met.
    StoredValues::SetFloat(Stamp(kYear, 100) + "_timePlay", 9 * 60 + 30);
    ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
    Element e = Shown(Task_TimePlay::instance->currentTaskPanelParams);
    EXPECT_EQ(e.comment, T(TextMessage::left) + " 0 " + T(TextMessage::min)) << "9½ of 10 minutes";
    EXPECT_FALSE(e.done);
    game.Click("PanelTasksBack");

    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));  // a run of some seconds crosses nothing yet
    // The first run crosses the goal by itself if it lasts over 30 seconds. If not, no message may
    // show, and the stored time is set to exactly 600: the goal must be passed and not just
    // reached, so the next run completes it whatever its length.
    if (StoredValues::GetFloat(Stamp(kYear, 100) + "_timePlay") <= 600) {
        EXPECT_FALSE(CompletedPanelShows());
        StoredValues::SetFloat(Stamp(kYear, 100) + "_timePlay", 600);
        ASSERT_NO_FATAL_FAILURE(BackToShop(game));
        ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    }
    ASSERT_TRUE(CompletedPanelShows());
    EXPECT_EQ(CompletedText(), T(TextMessage::taskTimePlayCompletedText));
    const int before = Money();  // with the run's candies
    game.Click("ButtonPanelTaskConfirm");
    EXPECT_EQ(Money(), before + 400);
    EXPECT_EQ(StoredValues::GetInt("TaskTimePlay" + Stamp(kYear, 100) + "_confirmed"), 1);
    EXPECT_EQ(StoredValues::GetInt("TaskCountPlay" + Stamp(kYear, 100) + "_confirmed"), 0)
        << "the other tasks keep their own rewards";
}

TEST(TaskMessages, AGameOverShowsTheQueueInOrderOneAfterTheOtherClosed) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    // One game short of 20 and, on the next line, one second past 600: a single game over then
    // completes both tasks.
    StoredValues::SetInt(Stamp(kYear, 100) + "TaskCountPlaytodayGames", 19);
    StoredValues::SetFloat(Stamp(kYear, 100) + "_timePlay", 601);
    game.Click("ButtonPlay_players");
    game.StepSeconds(0.5f);
    // The day's crystal, met on the road before the run ends.
    SceneObject* crystal =
        Objects::Instantiate(*Task_Crystals::instance->sourceCrystal,
                             StaticParams::player->Object().Position(), glm::quat(1, 0, 0, 0));
    ASSERT_NE(crystal, nullptr);
    game.Step(3);
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 1);
    EXPECT_FALSE(CompletedPanelShows()) << "messages wait for the game over";
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60));
    game.Step();
    const int atGameOver = Money();

    // The crystal comes first because it was found during the run; the game over then queues the
    // count and after it the time.
    const std::vector<std::string> expected = {T(TextMessage::taskCrystalFound),
                                               T(TextMessage::taskCompletedCountPlay),
                                               T(TextMessage::taskTimePlayCompletedText)};
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(CompletedPanelShows()) << i;
        EXPECT_EQ(CompletedText(), expected[i]) << i;
        game.Click("ButtonConfirm");
        // With three messages the panel is open again after the first and second click, as 1 < 3
        // and 2 < 3, and closed after the third, as 3 < 3 is false.
        EXPECT_EQ(CompletedPanelShows(), i + 1 < expected.size())
            << "the next message follows at the end of the frame that closed this one";
    }
    EXPECT_TRUE(TaskController::instance->list_queueCompletedParams.empty());
    EXPECT_EQ(Money(), atGameOver) << "closing is not taking";
}

TEST(TaskMessages, ConfirmingPaysTheTaskOnTheMessageAndReleasesTheQueue) {
    Phone phone;
    GameHarness& game = phone.LaunchOn(100);
    StoredValues::SetInt(Stamp(kYear, 100) + "TaskCountPlaytodayGames", 19);
    StoredValues::SetFloat(Stamp(kYear, 100) + "_timePlay", 601);
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    ASSERT_TRUE(CompletedPanelShows());
    EXPECT_EQ(CompletedText(), T(TextMessage::taskCompletedCountPlay));
    const int atGameOver = Money();
    // Pays the message on screen only: 400 now, and 800 in all once the second has been confirmed
    // as well.
    game.Click("ButtonPanelTaskConfirm");
    EXPECT_EQ(Money(), atGameOver + 400);
    ASSERT_TRUE(CompletedPanelShows()) << "the second message is not held back by the first's confirmation";
    EXPECT_EQ(CompletedText(), T(TextMessage::taskTimePlayCompletedText));
    game.Click("ButtonPanelTaskConfirm");
    EXPECT_EQ(Money(), atGameOver + 800);
    EXPECT_FALSE(CompletedPanelShows());
}

TEST(DailyPlayTask, SixConsecutiveLaunchesCompleteTheStreakAndItsRewardRestartsIt) {
    Phone phone;
    // The first launch starts the streak at 0 and each following day adds one, so the count of 5
    // that completes it is reached on the sixth launch, day 105.
    for (int day = 100; day <= 105; ++day) {
        GameHarness& game = phone.LaunchOn(day);
        // The daily check runs some seconds after the start; the extra half second makes sure it
        // has happened before the stored values are read.
        game.StepSeconds(Task_DailyPlay::kCheckOnStartSeconds + 0.5f);
        EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), day - 100) << day;
        EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_lastDay"), std::stoi(Stamp(kYear, day)));
        EXPECT_EQ(CompletedPanelShows(), day == 105) << day;
    }
    GameHarness& game = phone.Game();
    EXPECT_EQ(CompletedText(), T(TextMessage::taskDayPlay_TaskCompleted));
    game.Click("ButtonPanelTaskConfirm");
    // An exact amount instead of a difference, since this phone has played no run and starts
    // without money.
    EXPECT_EQ(Money(), 400);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 0);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay" + Stamp(kYear, 105) + "_confirmed"), 1);

    // Day 106 directly follows the last stored day, so the count goes from the 0 left by the
    // confirmation to 1.
    phone.LaunchOn(106).StepSeconds(Task_DailyPlay::kCheckOnStartSeconds + 0.5f);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 1) << "a new streak";
    EXPECT_FALSE(CompletedPanelShows());
}

TEST(DailyPlayTask, AMissedDayBreaksTheStreakAndNewYearDoesNot) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> launches;  // (year, day)
        int streak;
    };
    // The streak counts steps between neighbouring days. Days 100 and 101 give 1, and 103 sets it
    // back to 0. Day 365 of 2023 and day 366 of 2024 are each the last of their year, so day 1 of
    // the next continues the streak. The same day number a year later does not.
    const std::vector<Case> cases = {
        {"a gap of one day", {{kYear, 100}, {kYear, 101}, {kYear, 103}}, 0},
        {"31 December, then 1 January", {{2023, 364}, {2023, 365}, {2024, 1}}, 2},
        {"a leap year's 366th day", {{2024, 366}, {2025, 1}}, 1},
        {"the same day a year later", {{2024, 100}, {2025, 100}}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a phone of its own, so no streak or last day is carried over from the
        // case before.
        Phone phone;
        for (auto [year, day] : c.launches)
            phone.LaunchOn(day, year).StepSeconds(Task_DailyPlay::kCheckOnStartSeconds + 0.5f);
        EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), c.streak) << c.what;
    }
}

TEST(DailyPlayTask, AStreakPastItsGoalStaysCompleteAndLeavesNoDays) {
    Phone phone;
    // This launch stores day 99 as the last one played; without it the launch on day 100 would not
    // continue the streak of 6 written below.
    phone.LaunchOn(99).StepSeconds(Task_DailyPlay::kCheckOnStartSeconds + 0.5f);
    StoredValues::SetInt("TaskDayPlay_dailyPlay_countdays", 6);  // no confirmation for days
    GameHarness& game = phone.LaunchOn(100);
    game.StepSeconds(Task_DailyPlay::kCheckOnStartSeconds + 0.5f);
    // Seven is past the goal of 5. The task must still be offered, and the days left must read 0
    // and not -2.
    EXPECT_EQ(Task_DailyPlay::daysPlayPodryad, 7);
    EXPECT_TRUE(CompletedPanelShows()) << "still offered";
    game.Click("ButtonConfirm");
    ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
    Element e = Shown(Task_DailyPlay::instance->currentTaskPanelParams);
    EXPECT_EQ(e.description, T(TextMessage::taskDayPlay_play5daysAndGetBonus));
    EXPECT_EQ(e.comment, T(TextMessage::taskDayPlay_DaysLeft) + " 0");
}

TEST(DailyPlayTask, AnotherTasksConfirmationKeepsTheStreak) {
    Phone phone;
    // Two neighbouring days give a streak of 1, something the other task's confirmation could
    // wrongly clear.
    phone.LaunchOn(100).StepSeconds(5);
    GameHarness& game = phone.LaunchOn(101);
    game.StepSeconds(5);
    ASSERT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 1);
    StoredValues::SetInt(Stamp(kYear, 101) + "TaskCountPlaytodayGames", 19);
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    const int atGameOver = Money();
    // Confirms the count task's message. The shared button must act on the task shown, so the
    // streak and the daily task's own confirmation stay as they were.
    game.Click("ButtonPanelTaskConfirm");
    EXPECT_EQ(Money(), atGameOver + 400);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 1);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay" + Stamp(kYear, 101) + "_confirmed"), 0);
}

TEST(CrystalTask, OneCrystalADayStandsOnTheRoadUntilTakenOrTheRunEnds) {
    Phone phone;
    phone.crystalsDrop = true;
    GameHarness& game = phone.LaunchOn(100);
    game.Click("ButtonPlay_players");
    PlayerMoveVer3* runner = StaticParams::player.Get();
    ASSERT_NE(runner, nullptr);
    runner->SetGod(true);  // runs on through every obstacle, so the road recycles and drops
    size_t most = 0;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            most = std::max(most, CrystalsOnRoad().size());
            return !CrystalsOnRoad().empty();
        },
        60 * 30))
        << "the open day drops its crystal at a power-up drop";
    // Beside the runner's lane, so that it stands there until the run ends.
    SceneObject* dropped = CrystalsOnRoad()[0];
    dropped->SetPosition(dropped->Position() +
                         glm::vec3(runner->Object().Position().x + 3 - dropped->Position().x, 0, 0));
    for (int i = 0; i < 60 * 10; ++i) {
        game.Step();
        most = std::max(most, CrystalsOnRoad().size());
    }
    EXPECT_EQ(most, 1u) << "at most one at a time";
    runner->SetGod(false);
    ASSERT_TRUE(game.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60));
    game.Step();
    EXPECT_TRUE(CrystalsOnRoad().empty()) << "taken off at game over";
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 0);
    ASSERT_NO_FATAL_FAILURE(BackToShop(game));

    // The next run drops it again, and the runner takes it.
    game.Click("ButtonPlay_players");
    runner->SetGod(true);
    ASSERT_TRUE(game.StepUntil([] { return !CrystalsOnRoad().empty(); }, 60 * 30));
    CrystalsOnRoad()[0]->SetPosition(runner->Object().Position());
    game.Step(3);
    EXPECT_EQ(StoredValues::GetInt("CountCrystals"), 1);
    EXPECT_EQ(StoredValues::GetInt("TaskCrystals_day"), std::stoi(Stamp(kYear, 100)));
    int powerUps = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        game.Step();
        EXPECT_TRUE(CrystalsOnRoad().empty()) << "the day is closed";
        if (i % 60 == 0) powerUps = static_cast<int>(Controller::instance->list_BonusesOnScene.size());
    }
    EXPECT_GT(powerUps, 0) << "ordinary power-ups drop instead";

    phone.LaunchOn(101);
    EXPECT_TRUE(Task_Crystals::instance->IsNeedDropCrystalRightNow()) << "a new day, a new crystal";
}

TEST(CrystalTask, TheSlotsShowTheCrystalsOwned) {
    struct Case {
        int owned, lit;
        bool done;
    };
    Phone phone;
    phone.crystalsDrop = true;
    GameHarness& game = phone.LaunchOn(100);
    for (Case c : {Case{0, 0, false}, Case{3, 3, false}, Case{5, 5, true}, Case{7, 5, false}}) {
        StoredValues::SetInt("CountCrystals", c.owned);
        ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
        const TaskPanelParams& p = Task_Crystals::instance->currentTaskPanelParams;
        ASSERT_EQ(p.list_levels.size(), 5u);
        int lit = 0;
        for (const ObjectRef& slot : p.list_levels)
            lit += slot->GetBehaviour<Image>()->sprite == "Crystal";
        EXPECT_EQ(lit, c.lit) << c.owned;
        EXPECT_EQ(p.goImageTaskCompleted->ActiveSelf(), c.done) << c.owned;
        EXPECT_EQ(p.textTextComment->text, T(TextMessage::crystallWaits));
        game.Click("PanelTasksBack");
    }
}

TEST(NoServerTime, NoCrystalDropsAndTheStreakStays) {
    Phone phone;
    // Two launches with a known day build a streak of 1, so that there is something to lose when
    // the day is unknown.
    phone.LaunchOn(100).StepSeconds(5);
    phone.LaunchOn(101).StepSeconds(5);
    ASSERT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 1);

    // The server is down, and its failure is waited out: no day is known.
    GameHarness& game = phone.LaunchAt("http://127.0.0.1:1/", true);
    game.StepSeconds(Task_DailyPlay::kCheckOnStartSeconds + 0.5f);
    // Without an answer the date stays in year 1; this confirms that the test really runs without
    // a server day.
    ASSERT_EQ(EZ_Time::myDateTime.Year(), 1);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 1);
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_lastDay"), std::stoi(Stamp(kYear, 101)));
    EXPECT_FALSE(CompletedPanelShows());

    ASSERT_NO_FATAL_FAILURE(OpenTasks(game));
    EXPECT_EQ(Shown(Task_DailyPlay::instance->currentTaskPanelParams).comment, T(TextMessage::noInternet));
    EXPECT_EQ(Shown(Task_Crystals::instance->currentTaskPanelParams).comment, T(TextMessage::noInternet));
    EXPECT_EQ(Shown(Task_TimePlay::instance->currentTaskPanelParams).comment, T(TextMessage::noInternet));
    // Checked a second time because opening the panel refreshes the tasks, and that must not touch
    // the streak either.
    EXPECT_EQ(StoredValues::GetInt("TaskDayPlay_dailyPlay_countdays"), 1);
    game.Click("PanelTasksBack");

    game.Click("ButtonPlay_players");
    StaticParams::player->SetGod(true);
    // The runner cannot die in these frames, so the road goes on dropping; the power-ups found
    // afterwards show that crystals were missing for want of a day and not for want of drops.
    for (int i = 0; i < 60 * 20; ++i) {
        game.Step();
        ASSERT_TRUE(CrystalsOnRoad().empty());
    }
    EXPECT_FALSE(Controller::instance->list_BonusesOnScene.empty()) << "the road drops power-ups";
    EXPECT_NE(std::find(game.log.lines.begin(), game.log.lines.end(), "No Internet"), game.log.lines.end());
}

TEST(TaskDays, TheKeysOfTwoDaysNeverMeet) {
    Phone phone;
    // Chosen to collide if the stamp kept fewer digits for the day. With a factor of 10, day 11 of
    // 2024 and day 1 of 2025 would both give 20251; with 100, day 111 of 2024 and day 11 of 2025
    // would both give 202511.
    const std::vector<std::pair<int, int>> days = {{2024, 1}, {2024, 11}, {2024, 111}, {2025, 1}, {2025, 11}};
    for (auto [year, day] : days) {
        GameHarness& game = phone.LaunchOn(day, year);
        ASSERT_NO_FATAL_FAILURE(PlayToGameOver(game));
    }
    // Read after all five launches, from the one store they share: two days with the same key
    // would show 2 games instead of 1.
    for (auto [year, day] : days)
        EXPECT_EQ(StoredValues::GetInt(Stamp(year, day) + "TaskCountPlaytodayGames"), 1)
            << "one game on day " << day << " of " << year;
}
