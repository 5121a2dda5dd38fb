// Recolours the body, hair and tail of the characters in the character shop with the colour picker and
// keeps the colours per character and part. Sits on the character shop's object. For now it holds its
// settings and the calls the shop makes; the colouring itself comes later.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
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

    // Gives one part of a character its stored colour.
    void ApplyStartColor(platform::SceneObject& character, const std::string& part);
    // Takes the picker's colour for the part being changed.
    void DefineAndApplyColor(platform::SceneObject& character);

    static void Register();
};
