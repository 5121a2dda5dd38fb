#include "game/tasks/TaskBase.h"

#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/TaskDays.h"
#include "platform/core/Log.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"

using platform::StoredValues;

void TaskBase::Met() {
    platform::Log::Info("BASE");
}

// A stored 2024099 against today's 2024100 gives nextDay. The test is for inequality, so an
// earlier date counts as nextDay too, and the answer stays nextDay until SaveDay runs.
DayChangeType TaskBase::WhatIsTheDay(const std::string& _TaskName) {
    const int32_t stored = StoredValues::GetInt(_TaskName + "_day");
    if (!tasks::ServerDayKnown()) {
        platform::Log::Info("No Internet");
        return DayChangeType::noInternet;
    }
    return stored != tasks::Today() ? DayChangeType::nextDay : DayChangeType::sameDay;
}

void TaskBase::SaveDay(const std::string& _TaskName) {
    StoredValues::SetInt(_TaskName + "_day", tasks::Today());
}

TaskPanelParams TaskBase::InitializeElementPanelParams(const std::string& _taskName) {
    TaskPanelParams params;
    platform::SceneObject* element = Helpers::Find(_taskName);
    params.elementInPanel = element;
    // Without the element the references stay empty, which SetTexts and ShowDone accept.
    if (!element) return params;
    // Names are matched by substring and the first match wins; levels keep the order of the
    // children.
    for (platform::SceneObject* child : element->Children()) {
        const std::string& name = child->Name();
        if (name.find("Level_") != std::string::npos)
            params.list_levels.emplace_back(child);
        else if (name.find("TextTask") != std::string::npos)
            params.textTaskDescription = child->GetBehaviour<platform::Text>();
        else if (name.find("TextComment") != std::string::npos)
            params.textTextComment = child->GetBehaviour<platform::Text>();
        else if (name.find("ImageTaskCompleted") != std::string::npos)
            params.goImageTaskCompleted = child;
    }
    return params;
}

void TaskBase::SetTexts(const TaskPanelParams& params, const std::string& description,
                        const std::string& comment) {
    if (params.textTaskDescription) params.textTaskDescription->text = description;
    if (params.textTextComment) params.textTextComment->text = comment;
}

void TaskBase::ShowDone(const TaskPanelParams& params, bool done) {
    if (params.goImageTaskCompleted) params.goImageTaskCompleted->SetActive(done);
}

void TaskBase::ConfirmAndPay(const std::string& taskName, bool rewardDue, const std::string& confirmedKey,
                             MarkPaid when) {
    if (!TaskController::IsConfirming(taskName) || !rewardDue) return;
    if (when == MarkPaid::beforePaying) StoredValues::SetInt(confirmedKey, 1);
    GiveReward();
    if (when == MarkPaid::afterPaying) StoredValues::SetInt(confirmedKey, 1);
}

TaskCompletedParams TaskBase::CompletedMessage(const std::string& taskName, TextMessage text,
                                               const platform::ObjectRef& sprite) {
    TaskCompletedParams message;
    message.completedTaskName = taskName;
    message.textTask = Language::Translate(text);
    message.spriteCompletedTask = sprite;
    return message;
}
