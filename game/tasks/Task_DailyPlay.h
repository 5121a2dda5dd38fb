// Daily task: come back on consecutive server days; a streak that reaches its goal is offered 400 coins.
#pragma once

#include <cstdint>
#include <string>

#include "game/tasks/TaskBase.h"

class Task_DailyPlay : public TaskBase {
  public:
    static inline platform::Ref<Task_DailyPlay> instance;
    // The streak as last read or computed: counted days after the first.
    static inline int32_t daysPlayPodryad = 0;
    static constexpr float kCheckOnStartSeconds = 4;

    const std::string taskName = "TaskDayPlay";
    TaskPanelParams currentTaskPanelParams;
    platform::ObjectRef spriteTaskCompleted;
    int32_t targetDaysPodryad = 5;

    void OnCreate() override;
    void OnFirstFrame() override;

    void CalculateResult();
    bool CheckIsTaskCompleted();
    bool IsNeedGiveTodayReward() const;
    void CheckIsTaskCompletedOnStart();
    void MetOnGameOver() {}
    void RebuildPanel();
    void TaskController_OnButtonTaskCompletedPanelPressed();
    void GiveReward() override;

    static std::string CountDaysKey() { return "TaskDayPlay_dailyPlay_countdays"; }
    static std::string LastDayKey() { return "TaskDayPlay_dailyPlay_lastDay"; }
    static std::string ConfirmedKey();
    static void Register();
};
