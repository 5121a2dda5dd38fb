// Daily task: finish a number of runs in one server day.
#pragma once

#include <cstdint>
#include <string>

#include "game/tasks/TaskBase.h"

class Task_CountPlay : public TaskBase {
  public:
    static inline platform::Ref<Task_CountPlay> instance;
    // Mirrors today's stored count as of the last CalculateResult or IncrementResult; the stored
    // value is the one that lasts.
    static inline int32_t gamesPlayed = 0;

    // Ties together the saved day, the panel element and the completion message, whose name is
    // compared on confirmation, so all of them must use this same string.
    const std::string taskName = "TaskCountPlay";
    TaskPanelParams currentTaskPanelParams;
    platform::ObjectRef spriteTaskCompleted;
    float targetGamesCount = 20;

    void OnCreate() override;
    void OnFirstFrame() override;

    void CalculateResult();
    void IncrementResult();
    bool CheckIsTaskCompleted();
    bool IsNeedGiveTodayReward() const;
    void MetOnGameOver();
    void RebuildPanel();
    void TaskController_OnButtonTaskCompletedPanelPressed();
    void GiveReward() override;

    static std::string TodayGamesKey();
    static std::string ConfirmedKey();
    static void Register();
};
