// The analytics SDK's asynchronous check that it can run: a status (available, or why not) and a
// continuation that runs on the frame thread once the check has ended, never inline.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableMissing,
    UnavailableDisabled,
    UnavailableOutdated,
    UnavailableUpdating,
    UnavailablePermission,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

class DependencyCheck {
  public:
    // Starts a check; its result comes from the build settings (available unless they say otherwise).
    static DependencyCheck Start();

    bool IsCompleted() const;
    // Meaningful once completed.
    DependencyStatus Result() const;
    // Runs through the frame loop's hand-off: at the end of the check, or at the next drain when the
    // check has already ended.
    void ContinueOnFrameThread(std::function<void(DependencyStatus)> continuation) const;

  private:
    struct Shared;
    explicit DependencyCheck(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
