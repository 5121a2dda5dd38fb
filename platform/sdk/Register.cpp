/*
 * Describes the color picker, the bend controller and the bend camera to the TypeRegistry, pairing
 * each field's text name with the member that holds it.
 */
#include "platform/sdk/Register.h"

#include "platform/core/TypeRegistry.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/sdk/picker/ColorPicker.h"

namespace platform {

void RegisterSdkTypes() {
    TypeRegistry::Register<ColorPicker>("ColorPicker")
        .Field("color", &ColorPicker::color)
        .Field("boxRight", &ColorPicker::boxRight)
        .Field("stripLeft", &ColorPicker::stripLeft);
    using Controller = WorldBendController;
    // pivot and pivotPosition are inherited from WorldBend, so their member pointers name that
    // class; the casts make them members of the registered type. The text names stand apart from
    // the C++ ones: "bendX" fills bendX_.
    TypeRegistry::Register<Controller>("WorldBendController")
        .Field("pivot", static_cast<ObjectRef Controller::*>(&WorldBend::pivot))
        .Field("pivotPosition", static_cast<glm::vec3 Controller::*>(&WorldBend::pivotPosition))
        .Field("bendX", &Controller::bendX_)
        .Field("bendY", &Controller::bendY_)
        .Field("unitScale", &Controller::unitScale);
    TypeRegistry::Register<WorldBendCamera>("WorldBendCamera")
        .Field("controller", &WorldBendCamera::controller);
}

}  // namespace platform
