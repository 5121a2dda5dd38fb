// The on-device log console: captures the log messages of the chosen types while enabled, shows them
// in an overlay it builds itself (a scrolling text with a clear button and a collapse switch), and
// draws a small "Console" button every frame that shows or hides the overlay.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace Scripts_Orvane::Debuging {

// One captured message.
struct Log {
    std::string Message;
    std::string StackTrace;
    platform::LogType Type;
};

class CustomConsole : public platform::Behaviour {
  public:
    static void Register();

    bool Show = false;
    std::vector<platform::LogType> Filter{platform::LogType::Warning, platform::LogType::Exception,
                                          platform::LogType::Log};

    platform::Ref<platform::Text> _textUi;
    std::string _builder;
    std::vector<Log> _logs;
    platform::ObjectRef _canvasContainer;

    bool Collapse() const { return _collapse; }
    void SetCollapse(bool collapse);

    void HandleLog(const std::string& message, const std::string& stackTrace, platform::LogType type);
    void ClearLog();
    void HandleCollapseChange();
    void AddToBuilder(const Log& logItem);
    platform::SceneObject* CreateChild(platform::SceneObject& parent, const std::string& childName);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDraw() override;
    void OnDestroy() override;

    static constexpr size_t kMaxCharacters = 14000, kTrimCharacters = 5000;

  private:
    void BuildOverlay();
    bool _collapse = false;
    int listener_ = 0;
};

}  // namespace Scripts_Orvane::Debuging
