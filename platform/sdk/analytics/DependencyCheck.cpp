/*
 * Turns a status name from the build settings into a result that is published later, from a task
 * on the main-thread queue. Start reads the name at once, posts the closing task and returns a
 * handle; the handle and the task share one block through a shared_ptr, so the check still ends
 * when the caller drops its handle. Continuations wait in that block until the closing task takes
 * them, and one added after that gets a posted task of its own.
 */
#include "platform/sdk/analytics/DependencyCheck.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"

namespace platform {
namespace {

// Read in both directions, by status and by name. A status without a row here prints as
// "UnavailableOther", and its name can't be read back.
constexpr struct {
    DependencyStatus status;
    const char* name;
} kNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableOutdated, "UnavailableOutdated"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (auto& entry : kNames)
        if (entry.status == status) return entry.name;
    return "UnavailableOther";
}

// The match is exact, case included: "available" gives nullopt, which Start logs and turns into
// UnavailableOther.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    for (auto& entry : kNames)
        if (name == entry.name) return entry.status;
    return std::nullopt;
}

// Continuations may be added from the frame thread while the check ends in a drain: keep it locked.
struct DependencyCheck::Shared {
    std::mutex mutex;
    bool completed = false;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::vector<std::function<void(DependencyStatus)>> continuations;
};

DependencyCheck DependencyCheck::Start() {
    std::string name = BuildSettings::GetString(settings::kAnalyticsStatus, "Available");
    std::optional<DependencyStatus> status = DependencyStatusFromName(name);
    if (!status) {
        Log::Warning("Analytics: unknown dependency status \"{}\" in the build settings", name);
        status = DependencyStatus::UnavailableOther;
    }
    auto shared = std::make_shared<Shared>();
    MainThread::Post([shared, result = *status] {
        std::vector<std::function<void(DependencyStatus)>> run;
        {
            std::lock_guard lock(shared->mutex);
            // Set in the same locked section that empties the list, so a continuation added
            // concurrently either is in the list taken here or finds completed true and posts
            // itself.
            shared->completed = true;
            shared->status = result;
            // Taken out under the lock but run after its release: a continuation may call back
            // into this check, and the mutex isn't recursive.
            run.swap(shared->continuations);
        }
        for (auto& continuation : run)
            continuation(result);
    });
    return DependencyCheck(shared);
}

bool DependencyCheck::IsCompleted() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->completed;
}

// Before completion this returns UnavailableOther, the block's initial value, which looks just
// like a real failure; ask IsCompleted first.
DependencyStatus DependencyCheck::Result() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->status;
}

void DependencyCheck::ContinueOnFrameThread(std::function<void(DependencyStatus)> continuation) const {
    if (!continuation) return;
    std::unique_lock lock(shared_->mutex);
    if (!shared_->completed) {
        shared_->continuations.push_back(std::move(continuation));
        return;
    }
    DependencyStatus status = shared_->status;
    lock.unlock();
    MainThread::Post([continuation = std::move(continuation), status] { continuation(status); });
}

}  // namespace platform
