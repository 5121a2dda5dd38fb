#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

float ScreenW() {
    return float(Device::ScreenWidth());
}
float ScreenH() {
    return float(Device::ScreenHeight());
}

}  // namespace

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().System<RenderSystem>().MainCamera();
}

void Camera::OnEnable() {
    Object().GetEngine().System<RenderSystem>().Add(this);
}

void Camera::OnDisable() {
    Object().GetEngine().System<RenderSystem>().Remove(this);
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale never distorts the view: only position and rotation count.
    const SceneObject& o = Object();
    // The conjugate of a unit quaternion is its inverse. The translation applies first, so the
    // world turns about the camera's position.
    return glm::mat4_cast(glm::conjugate(o.Rotation())) * glm::translate(glm::mat4(1), -o.Position());
}

glm::mat4 Camera::ProjectionMatrix(float width, float height) const {
    float aspect = Aspect(width, height);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(ScreenW(), ScreenH());
}

glm::vec2 Camera::HalfExtents(float width, float height) const {
    float h = orthographic ? orthographicSize : Tan(glm::radians(fieldOfView) * 0.5f);
    return {h * Aspect(width, height), h};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen, float width, float height) const {
    // Maps pixels to -1..1: x = 1440 on a width of 1920 gives 0.5. A zero size gives 0, the middle
    // of the view.
    glm::vec2 ndc(width > 0 ? screen.x / width * 2 - 1 : 0, height > 0 ? screen.y / height * 2 - 1 : 0);
    glm::vec2 half = HalfExtents(width, height);
    // A perspective view widens in proportion to distance, an orthographic one keeps its size.
    float spread = orthographic ? 1.0f : screen.z;
    glm::vec3 local(ndc.x * half.x * spread, ndc.y * half.y * spread, screen.z);
    const SceneObject& o = Object();
    return o.Position() + o.Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ScreenToWorldPoint(screen, ScreenW(), ScreenH());
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, float width, float height) const {
    const SceneObject& o = Object();
    glm::vec3 local = glm::conjugate(o.Rotation()) * (world - o.Position());
    glm::vec2 half = HalfExtents(width, height);
    float spread = orthographic ? 1.0f : local.z;
    glm::vec2 ndc(0);
    // A point level with a perspective camera has no projection and lands at the screen's centre
    // with z 0. Behind the camera z is negative and x and y come out mirrored, so check z before
    // using them.
    if (spread != 0) ndc = glm::vec2(local.x / (half.x * spread), local.y / (half.y * spread));
    return {(ndc.x + 1) * 0.5f * width, (ndc.y + 1) * 0.5f * height, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return WorldToScreenPoint(world, ScreenW(), ScreenH());
}

RenderRay Camera::ScreenPointToRay(glm::vec2 screen, float width, float height) const {
    RenderRay ray;
    ray.origin = ScreenToWorldPoint(glm::vec3(screen, nearClip), width, height);
    if (orthographic) {
        ray.direction = Object().Forward();
    } else {
        glm::vec3 d = ray.origin - Object().Position();
        // With nearClip at 0 a perspective origin falls on the camera itself, leaving no direction
        // to normalize.
        ray.direction = glm::length(d) > 0 ? glm::normalize(d) : Object().Forward();
    }
    return ray;
}

RenderRay Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ScreenPointToRay(screen, ScreenW(), ScreenH());
}

void Camera::Register() {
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
}

}  // namespace platform
