#include "game/shops/ColorWorker.h"

#include "platform/core/TypeRegistry.h"
#include "platform/sdk/picker/ColorPicker.h"
#include "platform/ui/Button.h"

void ColorWorker::ApplyStartColor(platform::SceneObject& /*character*/, const std::string& /*part*/) {}

void ColorWorker::DefineAndApplyColor(platform::SceneObject& /*character*/) {}

void ColorWorker::Register() {
    platform::TypeRegistry::Register<ColorWorker>("ColorWorker")
        .Field("objectToChange", &ColorWorker::objectToChange);
}
