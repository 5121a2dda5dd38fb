#include "platform/sdk/Register.h"

#include "platform/sdk/bend/WorldBendController.h"
#include "platform/sdk/picker/ColorPicker.h"

namespace platform {

void RegisterSdkTypes() {
    ColorPicker::Register();
    WorldBendController::Register();
    WorldBendCamera::Register();
}

}  // namespace platform
