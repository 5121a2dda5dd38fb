#include "game/tasks/Task_CountPlay.h"

#include "game/flow/Controller.h"
#include "game/lang/Language.h"
#include "game/state/Money.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/TaskDays.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

using platform::StoredValues;

void Task_CountPlay::OnCreate() {
    instance = this;
    TaskController::OnButtonShowPanelPressed.Connect(this, &Task_CountPlay::RebuildPanel);
    TaskController::OnButtonTaskCompletedPanelPressed.Connect(
        this, &Task_CountPlay::TaskController_OnButtonTaskCompletedPanelPressed);
    Controller::OnGameOver.Connect(this, &Task_CountPlay::MetOnGameOver);
}

void Task_CountPlay::OnFirstFrame() {
    currentTaskPanelParams = InitializeElementPanelParams(taskName);
}

std::string Task_CountPlay::TodayGamesKey() {
    return tasks::TodayKey() + "TaskCountPlay" + "todayGames";
}

std::string Task_CountPlay::ConfirmedKey() {
    return "TaskCountPlay" + tasks::TodayKey() + "_confirmed";
}

void Task_CountPlay::CalculateResult() {
    gamesPlayed = StoredValues::GetInt(TodayGamesKey());
}

// Reads the stored count again before adding one, so the result does not depend on gamesPlayed
// being up to date.
void Task_CountPlay::IncrementResult() {
    gamesPlayed = StoredValues::GetInt(TodayGamesKey()) + 1;
    StoredValues::SetInt(TodayGamesKey(), gamesPlayed);
}

bool Task_CountPlay::CheckIsTaskCompleted() {
    CalculateResult();
    // Reaching the target is enough: with 20 as the target, 19 runs fail the test and 20 pass.
    return targetGamesCount <= static_cast<float>(gamesPlayed);
}

bool Task_CountPlay::IsNeedGiveTodayReward() const {
    return StoredValues::GetInt(ConfirmedKey()) == 0;
}

void Task_CountPlay::MetOnGameOver() {
    SaveDay(taskName);
    IncrementResult();
    if (!CheckIsTaskCompleted() || !IsNeedGiveTodayReward()) return;
    if (TaskController* controller = TaskController::instance.Get())
        controller->AddQueueCompletedParams(
            CompletedMessage(taskName, TextMessage::taskCompletedCountPlay, spriteTaskCompleted));
}

void Task_CountPlay::RebuildPanel() {
    SaveDay(taskName);
    CalculateResult();
    const std::string description = Language::Translate(TextMessage::play20Games);
    if (static_cast<float>(gamesPlayed) >= targetGamesCount) {
        ShowDone(currentTaskPanelParams, true);
        SetTexts(currentTaskPanelParams, description, Language::Translate(TextMessage::TaskCompleted));
        return;
    }
    // With a target of 20 and 7 runs played, the comment ends in 13. The completed case has
    // returned above, so the difference is positive here.
    std::string comment;
    if (WhatIsTheDay(taskName) == DayChangeType::noInternet)
        comment = Language::Translate(TextMessage::noInternet);
    else
        comment = Language::Translate(TextMessage::gamesToPlayLeft) + ": " +
                  std::to_string(static_cast<int32_t>(targetGamesCount - static_cast<float>(gamesPlayed)));
    SetTexts(currentTaskPanelParams, description, comment);
    ShowDone(currentTaskPanelParams, false);
}

void Task_CountPlay::TaskController_OnButtonTaskCompletedPanelPressed() {
    // Only this task's own message pays it, and only once a day.
    ConfirmAndPay(taskName, IsNeedGiveTodayReward(), ConfirmedKey(), MarkPaid::afterPaying);
}

void Task_CountPlay::GiveReward() {
    AddMoney(kDailyBonus);
}

void Task_CountPlay::Register() {
    platform::TypeRegistry::Register<Task_CountPlay>("Task_CountPlay")
        .Field("spriteTaskCompleted", &Task_CountPlay::spriteTaskCompleted)
        .Field("targetGamesCount", &Task_CountPlay::targetGamesCount)
        .Statics(&instance, &gamesPlayed);
}
