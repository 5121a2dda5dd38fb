#include "platform/sdk/bend/WorldBendController.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void WorldBendController::Register() {
    TypeRegistry::Register<WorldBendController>("WorldBendController")
        .Field("pivot", static_cast<ObjectRef WorldBendController::*>(&WorldBend::pivot))
        .Field("pivotPosition", static_cast<glm::vec3 WorldBendController::*>(&WorldBend::pivotPosition))
        .Field("bendX", &WorldBendController::bendX_)
        .Field("bendY", &WorldBendController::bendY_)
        .Field("unitScale", &WorldBendController::unitScale);
}

void WorldBendCamera::Register() {
    TypeRegistry::Register<WorldBendCamera>("WorldBendCamera")
        .Field("controller", &WorldBendCamera::controller);
}

}  // namespace platform
