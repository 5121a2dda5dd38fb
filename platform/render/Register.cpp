/*
 * Binds the render components' members to the field names used in data, and the material file
 * extension to its loader. None of this happens by itself at start-up: RegisterRenderTypes has to
 * be called. The strings are the names data refers to, so renaming a member is harmless to it but
 * changing a string is not.
 */
#include "platform/render/Register.h"

#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldBend.h"

namespace platform {

void RegisterRenderTypes() {
    // Three names differ from their members: "near", "far" and "clear" set nearClip, farClip and
    // clearMode.
    TypeRegistry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("near", &Camera::nearClip)
        .Field("far", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clear", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyColor", &Camera::skyColor)
        .Field("fog", &Camera::fog)
        .Field("fogColor", &Camera::fogColor)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd)
        .Field("depth", &Camera::depth);
    TypeRegistry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance);
    // Registers itself from inside the class, because its mesh, materials and colour are private
    // members.
    MeshRenderer::RegisterType();
    TypeRegistry::Register<WorldBend>("WorldBend")
        .Field("pivot", &WorldBend::pivot)
        .Field("pivotPosition", &WorldBend::pivotPosition)
        .Field("sidewaysAmount", &WorldBend::sidewaysAmount)
        .Field("verticalAmount", &WorldBend::verticalAmount);
    // Four names also occur in Camera, but here they are bound to Atmosphere's own members.
    TypeRegistry::Register<Atmosphere>("Atmosphere")
        .Field("skyColor", &Atmosphere::skyColor)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd)
        .Field("sunColor", &Atmosphere::sunColor)
        .Field("sunIntensity", &Atmosphere::sunIntensity)
        .Field("ambient", &Atmosphere::ambient)
        .Field("scene", &Atmosphere::scene);
    // The loader reports a bad file by returning null and filling in the error text.
    Resources::RegisterLoader(Material::kExtension, LoadMaterialFile);
}

}  // namespace platform
