#include "game/tasks/Task_DailyPlay.h"

#include <algorithm>
#include "game/state/Money.h"

#include "game/flow/Controller.h"
#include "game/lang/Language.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/TaskDays.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

using platform::StoredValues;

void Task_DailyPlay::OnCreate() {
    instance = this;
    TaskController::OnButtonShowPanelPressed.Connect(this, &Task_DailyPlay::RebuildPanel);
    TaskController::OnButtonTaskCompletedPanelPressed.Connect(
        this, &Task_DailyPlay::TaskController_OnButtonTaskCompletedPanelPressed);
    Controller::OnGameOver.Connect(this, &Task_DailyPlay::MetOnGameOver);
}

void Task_DailyPlay::OnFirstFrame() {
    currentTaskPanelParams = InitializeElementPanelParams(taskName);
    CallLater(&Task_DailyPlay::CheckIsTaskCompletedOnStart, kCheckOnStartSeconds);
}

std::string Task_DailyPlay::ConfirmedKey() {
    return "TaskDayPlay" + tasks::TodayKey() + "_confirmed";
}

void Task_DailyPlay::CalculateResult() {
    // Covers both a day already counted and an unknown day: the stored streak is read and nothing
    // is written.
    if (WhatIsTheDay(taskName) != DayChangeType::nextDay) {
        daysPlayPodryad = StoredValues::GetInt(CountDaysKey());
        return;
    }
    // The first day counts 0 and each following day adds one, so a goal of 5 is reached on the
    // sixth day in a row. A gap puts the streak back to 0.
    const int32_t lastDay = StoredValues::GetInt(LastDayKey());
    platform::Log::Info("DayChangeType.nextDay  " + std::to_string(lastDay));
    // Yesterday by the calendar, so the streak goes on over New Year.
    daysPlayPodryad = lastDay == tasks::Yesterday() ? StoredValues::GetInt(CountDaysKey()) + 1 : 0;
    StoredValues::SetInt(CountDaysKey(), daysPlayPodryad);
    StoredValues::SetInt(LastDayKey(), tasks::Today());
    // Closes the day for this task. Without it, a second call today would find today instead of
    // yesterday under LastDayKey and reset the streak to 0.
    SaveDay(taskName);
}

bool Task_DailyPlay::CheckIsTaskCompleted() {
    CalculateResult();
    // At or past the goal: a streak that ran on unconfirmed stays complete instead of never again.
    return daysPlayPodryad >= targetDaysPodryad;
}

bool Task_DailyPlay::IsNeedGiveTodayReward() const {
    // Without a known day the payment would restart the streak on a day that is none.
    return tasks::ServerDayKnown() && StoredValues::GetInt(ConfirmedKey()) == 0;
}

void Task_DailyPlay::CheckIsTaskCompletedOnStart() {
    if (!CheckIsTaskCompleted() || !IsNeedGiveTodayReward()) return;
    if (TaskController* controller = TaskController::instance.Get())
        controller->ShowTaskCompletedPanel(
            CompletedMessage(taskName, TextMessage::taskDayPlay_TaskCompleted, spriteTaskCompleted));
}

void Task_DailyPlay::RebuildPanel() {
    CalculateResult();
    // An unconfirmed streak can pass the goal: at 6 of 5 the difference is -1, and max shows 0.
    std::string comment;
    if (WhatIsTheDay(taskName) == DayChangeType::noInternet)
        comment = Language::Translate(TextMessage::noInternet);
    else
        comment = Language::Translate(TextMessage::taskDayPlay_DaysLeft) + " " +
                  std::to_string(std::max(0, targetDaysPodryad - daysPlayPodryad));
    SetTexts(currentTaskPanelParams, Language::Translate(TextMessage::taskDayPlay_play5daysAndGetBonus),
             comment);
    ShowDone(currentTaskPanelParams, false);
}

void Task_DailyPlay::TaskController_OnButtonTaskCompletedPanelPressed() {
    // Another task's message neither pays this one nor restarts its streak.
    ConfirmAndPay(taskName, IsNeedGiveTodayReward(), ConfirmedKey(), MarkPaid::beforePaying);
}

void Task_DailyPlay::GiveReward() {
    platform::Log::Info("1111111111111");
    AddMoney(kDailyBonus);
    daysPlayPodryad = 0;
    StoredValues::SetInt(CountDaysKey(), 0);
    StoredValues::SetInt(LastDayKey(), tasks::Today());
}

void Task_DailyPlay::Register() {
    platform::TypeRegistry::Register<Task_DailyPlay>("Task_DailyPlay")
        .Field("spriteTaskCompleted", &Task_DailyPlay::spriteTaskCompleted)
        .Field("targetDaysPodryad", &Task_DailyPlay::targetDaysPodryad)
        .Statics(&instance, &daysPlayPodryad);
}
