// Start-up hooks: what modules register to run around the first scene, before Engine::Start.
#pragma once

#include <functional>

namespace platform {

class StartupHooks {
  public:
    static void BeforeFirstScene(std::function<void()> hook);
    static void AfterFirstScene(std::function<void()> hook);
    static void Clear();
    static void RunBefore();
    static void RunAfter();
};

}  // namespace platform
