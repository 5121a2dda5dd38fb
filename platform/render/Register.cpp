#include "platform/render/Register.h"

#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldBend.h"

namespace platform {

void RegisterRenderTypes() {
    Camera::Register();
    Light::Register();
    MeshRenderer::Register();
    WorldBend::Register();
    Atmosphere::Register();
    Material::Register();
}

}  // namespace platform
