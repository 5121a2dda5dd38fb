// Owns the tasks panel and the task-completed panel, keeps the queue of completion messages that a game
// over shows one after another, and raises the two events the tasks listen to.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/tasks/TaskTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

using DelShowPanel = platform::Signal<>;

class TaskController : public platform::Behaviour {
  public:
    static inline DelShowPanel OnButtonShowPanelPressed;
    static inline DelShowPanel OnButtonTaskCompletedPanelPressed;
    static inline platform::Ref<TaskController> instance;

    std::vector<TaskPanelParams> list_actualTasks;
    std::deque<TaskCompletedParams> list_queueCompletedParams;
    platform::ObjectRef goTaskCompletedPanel;
    platform::ObjectRef goPanelTasks;
    platform::Ref<platform::Text> textTaskCompletedPanel;
    platform::Ref<platform::Image> imageTaskCompleted;
    bool panelCompletedShowingRightNow = false;
    platform::Ref<platform::Text> TextHeader;

    void OnCreate() override;

    void ShowTaskCompletedPanel(const TaskCompletedParams& _tcp);
    void AddQueueCompletedParams(TaskCompletedParams _tcp);
    void AddActualTask(TaskPanelParams _task);
    void OnGameoverCheckCompletedTasks();

    // While the confirm event runs: true for the task whose message was confirmed, so that one
    // confirmation pays one reward.
    static bool IsConfirming(const std::string& taskName);
    // "Tuesday, April 9, 2024".
    static std::string LongDate(const platform::DateTime& date);

    static void Register();

  private:
    void ConfirmPressed();
    void ClosePressed();
    void ShowTasksPressed();
    void BackPressed();
    platform::Routine IeShowNextWhenClosed();

    std::string shownTaskName_;       // the task of the message on the panel
    std::string confirmingTaskName_;  // set only while the confirm event is raised
    bool waitingForClose_ = false;
};
