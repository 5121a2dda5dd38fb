// The settings panel of the main menu and the pause panel: music and effects volume, fullscreen,
// window size, reduced motion, the language and the keys of the runner's four actions. A key button waits for
// the next key pressed (Escape gives up); the one it replaces stops driving the action.
#pragma once

#include <string_view>

#include "game/settings/GameSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class PanelSettings : public platform::Behaviour {
  public:
    static inline platform::Ref<PanelSettings> instance;
    static constexpr float kVolumeStep = 0.1f;

    void OnCreate() override;
    void OnFrame() override;

    void Show(bool shown);
    bool IsShown() const;
    // The key button waiting for a key, if any.
    bool Capturing() const { return capturing_; }
    // Refreshes every label from the settings.
    void ShowValues();

    static void Register();

  private:
    platform::SceneObject* Part(std::string_view path) const;
    platform::Text* Label(std::string_view path) const;
    void Connect(std::string_view path, void (PanelSettings::*method)());
    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void SwitchFullscreen();
    void NextWindowSize();
    void SwitchMotion();
    void NextLanguage();
    void ResetKeys();
    void Close();
    void StartCapture(KeyAction action, int slot);
    template <int Action, int Slot>
    void Capture() {
        StartCapture(KeyAction(Action), Slot);
    }
    void ShowVolume(std::string_view row, float volume);
    void Hint(const std::string& text);

    bool capturing_ = false;
    KeyAction captureAction_ = KeyAction::left;
    int captureSlot_ = 0;
    // The frame the capture began: the click's own frame hears no key.
    uint64_t captureFrame_ = 0;
};
