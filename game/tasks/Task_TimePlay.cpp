#include "game/tasks/Task_TimePlay.h"

#include <fmt/format.h>
#include "game/state/Money.h"

#include "game/flow/Controller.h"
#include "game/lang/Language.h"
#include "game/state/StaticParams.h"
#include "game/tasks/EZ_Time.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/TaskDays.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

using platform::StoredValues;

void Task_TimePlay::OnCreate() {
    instance = this;
    TaskController::OnButtonShowPanelPressed.Connect(this, &Task_TimePlay::RebuildPanel);
    TaskController::OnButtonTaskCompletedPanelPressed.Connect(
        this, &Task_TimePlay::TaskController_OnButtonTaskCompletedPanelPressed);
    Controller::OnGameOver.Connect(this, &Task_TimePlay::MetOnGameOver);
}

void Task_TimePlay::OnEnable() {
    Controller::OnGameOver.Connect(this, &Task_TimePlay::ResetRunTime);
}

// Only the reset follows the enabled state; the connections made in OnCreate, MetOnGameOver among
// them, stay.
void Task_TimePlay::OnDisable() {
    Controller::OnGameOver.Disconnect(this, &Task_TimePlay::ResetRunTime);
}

void Task_TimePlay::OnFirstFrame() {
    currentTaskPanelParams = InitializeElementPanelParams(taskName);
}

void Task_TimePlay::OnFrame() {
    if (!StaticParams::isGameOver) timeSpendOneLevel += platform::Time::DeltaTime();
}

std::string Task_TimePlay::TimePlayKey() {
    return tasks::TodayKey() + "_timePlay";
}

std::string Task_TimePlay::ConfirmedKey() {
    return "TaskTimePlay" + tasks::TodayKey() + "_confirmed";
}

float Task_TimePlay::GetSpentTime() {
    return StoredValues::GetFloat(TimePlayKey());
}

void Task_TimePlay::CalculateResult() {
    // The seconds stay in timeSpendOneLevel, so a later call in the same run can still store them.
    if (!EZ_Time::isReady) return;
    const float total = StoredValues::GetFloat(TimePlayKey()) + timeSpendOneLevel;
    StoredValues::SetFloat(TimePlayKey(), total);
    // Now in the total: opening the panel during a run must not count the same seconds again at its end.
    timeSpendOneLevel = 0;
    platform::Log::Info("==timeSpendOneLevel " + fmt::format("{}", total));
}

bool Task_TimePlay::CheckIsTaskCompleted() {
    if (!EZ_Time::isReady) return false;
    CalculateResult();
    // Seconds are turned into minutes and compared strictly: for a target of 1, exactly 60 seconds
    // is not enough yet.
    return GetSpentTime() / 60 > targetTime;
}

bool Task_TimePlay::IsNeedGiveTodayReward() const {
    return EZ_Time::isReady && StoredValues::GetInt(ConfirmedKey()) == 0;
}

void Task_TimePlay::MetOnGameOver() {
    SaveDay(taskName);
    if (!CheckIsTaskCompleted() || !IsNeedGiveTodayReward()) return;
    if (TaskController* controller = TaskController::instance.Get())
        controller->AddQueueCompletedParams(
            CompletedMessage(taskName, TextMessage::taskTimePlayCompletedText, spriteTaskCompleted));
}

// Drops what CalculateResult did not store, so the next run starts from zero. The run's time
// therefore has to be in the total before this is called.
void Task_TimePlay::ResetRunTime() {
    timeSpendOneLevel = 0;
}

void Task_TimePlay::RebuildPanel() {
    SaveDay(taskName);
    CalculateResult();
    const std::string description = Language::Translate(TextMessage::Play10min);
    if (GetSpentTime() / 60 > targetTime) {
        ShowDone(currentTaskPanelParams, true);
        SetTexts(currentTaskPanelParams, description, Language::Translate(TextMessage::TaskCompleted));
        return;
    }
    // The cast below cuts the fraction: for a target of 10 and 90 seconds played, 8.5 minutes left
    // are shown as 8.
    std::string comment;
    if (WhatIsTheDay(taskName) == DayChangeType::noInternet)
        comment = Language::Translate(TextMessage::noInternet);
    else
        comment = Language::Translate(TextMessage::left) + " " +
                  std::to_string(static_cast<int32_t>(targetTime - GetSpentTime() / 60)) + " " +
                  Language::Translate(TextMessage::min);
    SetTexts(currentTaskPanelParams, description, comment);
    ShowDone(currentTaskPanelParams, false);
}

void Task_TimePlay::TaskController_OnButtonTaskCompletedPanelPressed() {
    ConfirmAndPay(taskName, IsNeedGiveTodayReward(), ConfirmedKey(), MarkPaid::afterPaying);
}

void Task_TimePlay::GiveReward() {
    platform::Log::Info("1111111111111");
    AddMoney(kDailyBonus);
}

void Task_TimePlay::Register() {
    platform::TypeRegistry::Register<Task_TimePlay>("Task_TimePlay")
        .Field("spriteTaskCompleted", &Task_TimePlay::spriteTaskCompleted)
        .Field("targetTime", &Task_TimePlay::targetTime)
        .Statics(&instance, &timeSpendOneLevel);
}
