/*
 * Turns a camera's placement and lens into left-handed view and projection matrices, and bends
 * world points.
 */
#include "platform/frontend/DrawView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 CameraView(glm::vec3 position, glm::quat rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(world);
}

glm::mat4 CameraProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

glm::vec3 BentPosition(const DrawBend& bend, glm::vec3 world) {
    if (!bend.enabled) return world;
    float d = world.z - bend.pivotZ;
    // With y = -0.01 and a point 10 ahead of the pivot, d * d is 100 and it drops by 1.
    return world + glm::vec3(bend.x, bend.y, 0) * (d * d);
}

}  // namespace platform
