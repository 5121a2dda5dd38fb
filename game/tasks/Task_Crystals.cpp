/*
 * Keeps a stored crystal balance and decides when the road may offer another crystal.
 * Track::DropBonus asks IsNeedDropCrystalRightNow, places the crystal and leaves it in
 * goCrystalOnScene; SaveTodayCrystalTaken then raises the balance and saves the day, which ends
 * the offer until the next one. Game over clears a crystal that is still on the road. RebuildPanel
 * turns the balance and the day into slot pictures and a comment.
 */
#include "game/tasks/Task_Crystals.h"

#include "game/flow/Controller.h"
#include "game/lang/Language.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/TaskPicture.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Image.h"

using platform::StoredValues;

void Task_Crystals::OnCreate() {
    instance = this;
    TaskController::OnButtonShowPanelPressed.Connect(this, &Task_Crystals::RebuildPanel);
    Controller::OnGameOver.Connect(this, &Task_Crystals::MetOnGameOver);
}

void Task_Crystals::OnFirstFrame() {
    currentTaskPanelParams = InitializeElementPanelParams("TaskCrystals");
    // Needs the panel element fetched just above, because the slots come from its list_levels.
    RebuildPanel();
}

bool Task_Crystals::IsNeedDropCrystalRightNow() {
    // The second condition keeps a crystal already lying on the road from being joined by another
    // while the day is still open.
    return WhatIsTheDay(taskName) == DayChangeType::nextDay && !goCrystalOnScene;
}

void Task_Crystals::AddQueueCrystalFound() {
    TaskCompletedParams message;
    message.completedTaskName = taskName;
    message.textTask = Language::Translate(TextMessage::taskCrystalFound);
    message.spriteCompletedTask = spriteTaskCompleted;
    if (TaskController* controller = TaskController::instance.Get())
        controller->AddQueueCompletedParams(std::move(message));
}

bool Task_Crystals::CheckIsTaskActual() {
    return StoredValues::GetInt("CountCrystals") < kSlots;
}

bool Task_Crystals::IsNeedDropCrystal() {
    return WhatIsTheDay(taskName) == DayChangeType::nextDay;
}

bool Task_Crystals::IsAllowedDropCrystal() {
    return CheckIsTaskActual() && WhatIsTheDay(taskName) == DayChangeType::nextDay;
}

void Task_Crystals::SaveTodayCrystalTaken() {
    StoredValues::SetInt("CountCrystals", StoredValues::GetInt("CountCrystals") + 1);
    // Until this runs the task still sees a new day, so a missed crystal can be offered again in a
    // later run.
    SaveDay(taskName);
}

void Task_Crystals::DropCrystalRightNow(platform::SceneObject* /*_goExchange*/) {}

void Task_Crystals::RebuildPanel() {
    const int32_t owned = StoredValues::GetInt("CountCrystals");
    const auto& slots = currentTaskPanelParams.list_levels;
    // With 2 crystals owned, slots 0 and 1 get the actual picture and slots 2 to 4 the other. An
    // element without slots skips the loop.
    for (size_t i = 0; i < slots.size() && i < size_t(kSlots); ++i)
        if (slots[i])
            tasks::ShowPicture(slots[i]->GetBehaviour<platform::Image>(),
                               int32_t(i) < owned ? spriteCrystalActual : spriteCrystalNotActual);
    std::string comment;
    switch (WhatIsTheDay(taskName)) {
        case DayChangeType::sameDay:
            comment = Language::Translate(TextMessage::crystalCommentLeft);
            break;
        case DayChangeType::nextDay:
            comment = Language::Translate(TextMessage::crystallWaits);
            break;
        case DayChangeType::noInternet:
            comment = Language::Translate(TextMessage::noInternet);
            break;
    }
    SetTexts(currentTaskPanelParams, Language::Translate(TextMessage::crystalTask), comment);
    ShowDone(currentTaskPanelParams, owned == kSlots);
}

void Task_Crystals::MetOnGameOver() {
    if (goCrystalOnScene) platform::Objects::Destroy(goCrystalOnScene.Get());
    // Cleared at once so that IsNeedDropCrystalRightNow does not take the leftover for one still
    // on offer in the next run.
    goCrystalOnScene = nullptr;
}

void Task_Crystals::Register() {
    platform::TypeRegistry::Register<Task_Crystals>("Task_Crystals")
        .Field("taskName", &Task_Crystals::taskName)
        .Field("spriteCrystalActual", &Task_Crystals::spriteCrystalActual)
        .Field("spriteCrystalNotActual", &Task_Crystals::spriteCrystalNotActual)
        .Field("spriteTaskCompleted", &Task_Crystals::spriteTaskCompleted)
        .Field("sourceCrystal", &Task_Crystals::sourceCrystal)
        .Statics(&instance);
}
