#include "platform/core/StartupHooks.h"

#include <vector>

namespace platform {
namespace {

std::vector<std::function<void()>>& BeforeHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
std::vector<std::function<void()>>& AfterHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

void StartupHooks::BeforeFirstScene(std::function<void()> hook) {
    BeforeHooks().push_back(std::move(hook));
}
void StartupHooks::AfterFirstScene(std::function<void()> hook) {
    AfterHooks().push_back(std::move(hook));
}
void StartupHooks::Clear() {
    BeforeHooks().clear();
    AfterHooks().clear();
}
void StartupHooks::RunBefore() {
    for (auto& h : BeforeHooks())
        h();
}
void StartupHooks::RunAfter() {
    for (auto& h : AfterHooks())
        h();
}

}  // namespace platform
