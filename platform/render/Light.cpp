/*
 * Keeps the light registered with the render system while enabled and reads its direction from the
 * object's forward axis.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform {

glm::vec3 Light::Direction() const {
    return Object().Forward();
}

void Light::OnEnable() {
    Object().GetEngine().System<RenderSystem>().Add(this);
}

void Light::OnDisable() {
    Object().GetEngine().System<RenderSystem>().Remove(this);
}

}  // namespace platform
