// Daily task: play a number of minutes in one server day.
#pragma once

#include <string>

#include "game/tasks/TaskBase.h"

class Task_TimePlay : public TaskBase {
  public:
    static inline platform::Ref<Task_TimePlay> instance;
    // Play time of the current run not yet in the day's total.
    static inline float timeSpendOneLevel = 0;

    const std::string taskName = "TaskTimePlay";
    TaskPanelParams currentTaskPanelParams;
    platform::ObjectRef spriteTaskCompleted;
    float targetTime = 1;  // minutes

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void CalculateResult();
    bool CheckIsTaskCompleted();
    bool IsNeedGiveTodayReward() const;
    void MetOnGameOver();
    void ResetRunTime();
    void RebuildPanel();
    void TaskController_OnButtonTaskCompletedPanelPressed();
    void GiveReward() override;

    static float GetSpentTime();
    static std::string TimePlayKey();
    static std::string ConfirmedKey();
    static void Register();
};
