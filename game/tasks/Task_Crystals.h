// Daily task: once a server day a crystal stands on the road in place of a power-up; picking it up adds
// to the crystal balance, which the tasks panel shows in five slots.
#pragma once

#include <string>

#include "game/tasks/TaskBase.h"

class Task_Crystals : public TaskBase {
  public:
    static inline platform::Ref<Task_Crystals> instance;
    static constexpr int kSlots = 5;

    std::string taskName = "TaskCrystals";
    TaskPanelParams currentTaskPanelParams;
    platform::ObjectRef spriteCrystalActual;
    platform::ObjectRef spriteCrystalNotActual;
    platform::ObjectRef spriteTaskCompleted;
    platform::ObjectRef sourceCrystal;  // the pick-up template the road places
    platform::ObjectRef goCrystalOnScene;

    void OnCreate() override;
    void OnFirstFrame() override;

    bool IsNeedDropCrystalRightNow();
    void AddQueueCrystalFound();
    bool CheckIsTaskActual() override;
    bool IsNeedDropCrystal();
    bool IsAllowedDropCrystal();
    void SaveTodayCrystalTaken();
    void DropCrystalRightNow(platform::SceneObject* _goExchange);
    void RebuildPanel();
    void MetOnGameOver();

    static void Register();
};
