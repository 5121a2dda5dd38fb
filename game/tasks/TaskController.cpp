#include "game/tasks/TaskController.h"

#include "game/audio/SoundEffectsController.h"
#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/tasks/EZ_Time.h"
#include "game/tasks/TaskPicture.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Panels are looked up by name and may be absent from a scene, so a missing one is skipped.
void Show(const platform::ObjectRef& o, bool show) {
    if (o) o->SetActive(show);
}

}  // namespace

void TaskController::OnCreate() {
    instance = this;
    goTaskCompletedPanel = Helpers::Find("PanelTaskCompleted");
    goPanelTasks = Helpers::Find("PanelTasks");
    TextHeader = Helpers::Find<platform::Text>("TextHeader");
    if (auto* b = Helpers::Find<platform::Button>("ButtonPanelTaskConfirm"))
        b->onClick.Connect(this, &TaskController::ConfirmPressed);
    for (const char* name : {"ButtonShowTasks", "ButtonShowTasks_InGame"})
        if (auto* b = Helpers::Find<platform::Button>(name))
            b->onClick.Connect(this, &TaskController::ShowTasksPressed);
    if (auto* b = Helpers::Find<platform::Button>("PanelTasksBack"))
        b->onClick.Connect(this, &TaskController::BackPressed);
    // The buttons above are already connected here; only the binding of the completed panel's
    // children is skipped.
    if (!goTaskCompletedPanel) return;
    for (platform::SceneObject* child : goTaskCompletedPanel->Children()) {
        const std::string& name = child->Name();
        if (name.find("TextTaskCompleted") != std::string::npos)
            textTaskCompletedPanel = child->GetBehaviour<platform::Text>();
        else if (name.find("ButtonConfirm") != std::string::npos) {
            if (auto* b = child->GetBehaviour<platform::Button>())
                b->onClick.Connect(this, &TaskController::ClosePressed);
        } else if (name.find("ImageTaskCompleted") != std::string::npos)
            imageTaskCompleted = child->GetBehaviour<platform::Image>();
    }
}

void TaskController::ShowTaskCompletedPanel(const TaskCompletedParams& _tcp) {
    panelCompletedShowingRightNow = true;
    shownTaskName_ = _tcp.completedTaskName;
    if (_tcp.spriteCompletedTask && imageTaskCompleted) {
        tasks::ShowPicture(imageTaskCompleted.Get(), _tcp.spriteCompletedTask);
        imageTaskCompleted->Object().SetActive(true);
    }
    if (textTaskCompletedPanel) textTaskCompletedPanel->text = _tcp.textTask;
    Show(goTaskCompletedPanel, true);
    SoundEffectsController::Play_By_Name("fanfare");
}

void TaskController::AddQueueCompletedParams(TaskCompletedParams _tcp) {
    list_queueCompletedParams.push_back(std::move(_tcp));
}

void TaskController::AddActualTask(TaskPanelParams _task) {
    list_actualTasks.push_back(std::move(_task));
}

void TaskController::OnGameoverCheckCompletedTasks() {
    if (list_queueCompletedParams.empty()) return;
    // A message still on the panel is not covered by the next: the queue waits for it to close.
    if (!panelCompletedShowingRightNow) {
        // The message leaves the queue before it is shown, so the test below sees only those still
        // waiting.
        TaskCompletedParams first = std::move(list_queueCompletedParams.front());
        list_queueCompletedParams.pop_front();
        ShowTaskCompletedPanel(first);
    }
    // One waiting routine is enough for the whole queue. With A, B and C queued, A is shown and
    // the routine waits; on closing, B is shown and a new routine waits for C; after C the queue
    // is empty and none is started.
    if (!list_queueCompletedParams.empty() && !waitingForClose_) {
        waitingForClose_ = true;
        StartRoutine(IeShowNextWhenClosed());
    }
}

platform::Routine TaskController::IeShowNextWhenClosed() {
    while (panelCompletedShowingRightNow)
        co_await platform::WaitEndOfFrame();
    // Cleared before the call, because the call starts the next routine only while this is false;
    // otherwise the third message would never appear.
    waitingForClose_ = false;
    OnGameoverCheckCompletedTasks();
}

bool TaskController::IsConfirming(const std::string& taskName) {
    TaskController* c = instance.Get();
    // The confirming name is empty outside the event, so an empty task name has to be refused or
    // it would match then.
    return c && !taskName.empty() && c->confirmingTaskName_ == taskName;
}

void TaskController::ConfirmPressed() {
    Show(goTaskCompletedPanel, false);
    // The panel is closed either way; a flag left set would hold the rest of the queue back for good.
    panelCompletedShowingRightNow = false;
    // The name moves over before the event, so listeners can ask IsConfirming while it is raised,
    // and is cleared after it so that a later question gets false. The explicit clear of the shown
    // name is needed because a moved-from string has no guaranteed content.
    confirmingTaskName_ = std::move(shownTaskName_);
    shownTaskName_.clear();
    OnButtonTaskCompletedPanelPressed.Raise();
    confirmingTaskName_.clear();
}

void TaskController::ClosePressed() {
    Show(goTaskCompletedPanel, false);
    panelCompletedShowingRightNow = false;
    shownTaskName_.clear();
}

void TaskController::ShowTasksPressed() {
    // Raised before the panel is activated, so listeners have run by the time it appears.
    OnButtonShowPanelPressed.Raise();
    Show(goPanelTasks, true);
    // Year 1 means that no time has been fetched yet, and the header stays blank.
    if (TextHeader) TextHeader->text = EZ_Time::myDateTime.Year() == 1 ? "" : LongDate(EZ_Time::myDateTime);
}

void TaskController::BackPressed() {
    Show(goPanelTasks, false);
}

std::string TaskController::LongDate(const platform::DateTime& date) {
    // 1 January of year 1 was a Monday.
    const int64_t daysSinceStart = date.Date().TotalSeconds() / (24 * 60 * 60);
    const int weekday = static_cast<int>((daysSinceStart + 1) % 7);
    const auto day = TextMessage(int(TextMessage::daySunday) + weekday);
    const auto month = TextMessage(int(TextMessage::monthJanuary) + date.Month() - 1);
    return Language::Format(TextMessage::longDate, {Language::Translate(day), Language::Translate(month),
                                                    std::to_string(date.Day()), std::to_string(date.Year())});
}

void TaskController::Register() {
    platform::TypeRegistry::Register<TaskController>("TaskController")
        .Statics(&OnButtonShowPanelPressed, &OnButtonTaskCompletedPanelPressed, &instance);
}
