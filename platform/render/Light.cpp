#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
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

void Light::Register() {
    TypeRegistry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace platform
