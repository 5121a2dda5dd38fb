#include "platform/sdk/Register.h"

#include "platform/core/TypeRegistry.h"
#include "platform/sdk/picker/ColorPicker.h"

namespace platform {

void RegisterSdkTypes() {
    TypeRegistry::Register<ColorPicker>("ColorPicker")
        .Field("color", &ColorPicker::color)
        .Field("boxRight", &ColorPicker::boxRight)
        .Field("stripLeft", &ColorPicker::stripLeft);
}

}  // namespace platform
