// The records the daily tasks share: how today relates to a task's stored day, a task's element in the
// tasks panel, and one completion message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

enum class DayChangeType : int32_t {
    sameDay = 0,
    nextDay = 1,
    noInternet = 2,  // no server time known yet
};

struct TaskPanelParams {
    platform::ObjectRef elementInPanel;
    std::string taskName;
    std::vector<platform::ObjectRef> list_levels;
    platform::Ref<platform::Text> textTaskDescription;
    platform::Ref<platform::Text> textTextComment;
    platform::ObjectRef goImageTaskCompleted;
};

struct TaskCompletedParams {
    bool isAlreadyShown = false;
    // The task whose reward a confirmation of this message pays.
    std::string completedTaskName;
    std::string textTask;  // already translated
    // A picture template drawn from primitives; none leaves the panel's picture as it was.
    platform::ObjectRef spriteCompletedTask;
};
