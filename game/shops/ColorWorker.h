// Recolours the body, hair and tail of the characters in the character shop with the colour picker and
// keeps the colours per character and part, preset to each character's palette the first time. Sits on
// the character shop's object.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class ColorPicker;
}  // namespace platform

class ColorWorker : public platform::Behaviour {
  public:
    platform::Ref<platform::Button> buttonBody, buttonHead, buttonBack;
    std::string objectToChange = "body";  // "body", "hair" or "tail"
    platform::Ref<platform::ColorPicker> colorPicker;

    void OnCreate() override;
    void OnFirstFrame() override;

    // Gives one part of a character its stored colour, storing the character's palette first when the
    // part has never been coloured.
    void ApplyStartColor(platform::SceneObject& character, const std::string& part);
    // Takes the picker's colour for the part being changed, at the end of this frame.
    void DefineAndApplyColor(platform::SceneObject& character);
    platform::Routine ApplyColor(platform::ObjectRef character);
    void StoreDefaultColor(const std::string& playerName, const std::string& part, float r, float g, float b,
                           float a);

    static void Register();

  private:
    void ChooseBody() { Choose("body"); }
    void ChooseHair() { Choose("hair"); }
    void ChooseTail() { Choose("tail"); }
    void Choose(const char* part);
    // The chosen part's button wears the accent colour.
    void ShowChosenPart();
    void PickerChanged(platform::Color picked);
    void StoreDefaults(const std::string& playerName);
};
