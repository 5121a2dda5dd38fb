// The base of the four daily tasks: the day test against the server clock, the task's stored day, and
// the binding of a task to its element in the tasks panel.
#pragma once

#include <cstdint>
#include <string>

#include "game/lang/TextMessage.h"
#include "game/tasks/TaskTypes.h"
#include "platform/core/Behaviour.h"

class TaskBase : public platform::Behaviour {
  public:
    // What a completed count-play, time-play or daily-play task pays, once a day.
    static constexpr int32_t kDailyBonus = 400;

    virtual void Met();
    virtual DayChangeType WhatIsTheDay(const std::string& _TaskName);
    virtual void SaveDay(const std::string& _TaskName);
    virtual void RebuildTodayTask() {}
    virtual TaskPanelParams InitializeElementPanelParams(const std::string& _taskName);
    virtual bool CheckIsTaskActual() { return true; }
    virtual void HeaderText() {}
    // Pays the task's bonus, once the day's reward is confirmed.
    virtual void GiveReward() {}

  protected:
    TaskBase() = default;
    // Whether the day is marked paid before or after the bonus is paid.
    enum class MarkPaid { afterPaying, beforePaying };
    // A press on a completed message pays this task only when the message is its own and today's
    // reward is still due; the day is then marked paid under `confirmedKey`.
    void ConfirmAndPay(const std::string& taskName, bool rewardDue, const std::string& confirmedKey,
                       MarkPaid when);
    // The completed message of this task, for the game-over queue or the panel.
    static TaskCompletedParams CompletedMessage(const std::string& taskName, TextMessage text,
                                                const platform::ObjectRef& sprite);
    // The element's labels and done mark; missing children are skipped.
    static void SetTexts(const TaskPanelParams& params, const std::string& description,
                         const std::string& comment);
    static void ShowDone(const TaskPanelParams& params, bool done);
};
