#include "game/tasks/RegisterTasks.h"

#include "game/tasks/EZ_Time.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/Task_CountPlay.h"
#include "game/tasks/Task_Crystals.h"
#include "game/tasks/Task_DailyPlay.h"
#include "game/tasks/Task_TimePlay.h"
#include "platform/core/Engine.h"

void RegisterTasks() {
    TaskController::Register();
    Task_CountPlay::Register();
    Task_TimePlay::Register();
    Task_DailyPlay::Register();
    Task_Crystals::Register();
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        platform::StartupHooks::BeforeFirstScene(&EZ_TimeInitialize::Preload);
    }
}
