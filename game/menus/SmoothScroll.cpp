/*
 * Moves the map by the pointer's hit point on a fixed plane, then lets it glide and settle.
 * OnFirstFrame sets up the plane and the markers; OnFrame then runs any glide and pull-back before
 * it reads the pointer. A release and the natural end of a glide both call CheckBorders, which may
 * set lerpTarget and doLerp. PullBack acts on these in later frames, cancels the glide and clears
 * doLerp near the target.
 */
#include "game/menus/SmoothScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace {

// The marker is made a child of the camera, so it moves along with it and CheckBorders can read
// its current position.
platform::SceneObject* CornerMarker(const char* name, platform::Camera& camera, glm::vec2 screen) {
    platform::SceneObject* o = platform::Objects::Create(name, &camera.Object());
    o->SetPosition(camera.ScreenToWorldPoint(glm::vec3(screen, 0)));
    return o;
}

}  // namespace

void SmoothScroll::OnFirstFrame() {
    // The plane faces along z through the map's starting position and is not moved afterwards, so
    // a whole drag is measured on one plane.
    planeHit = platform::Plane({0, 0, 1}, Object().Position());
    if (platform::Camera* camera = platform::Camera::Main()) {
        posCamBorder_DOWN_LEFT = CornerMarker("posCamBorder_DOWN_LEFT", *camera, {0, 0});
        const glm::vec2 screen(platform::Device::ScreenWidth(), platform::Device::ScreenHeight());
        posCamBorder_UP_RIGHT = CornerMarker("posCamBorder_UP_RIGHT", *camera, screen);
    }
    border_Down_Left = platform::Objects::Find("Border_Down_Left");
    border_Up_Right = platform::Objects::Find("Border_Up_Right");
    LerpBack_UP_Right = platform::Objects::Find("LerpBack_UP_Right");
    LerpBack_Down_Left = platform::Objects::Find("LerpBack_Down_Left");
}

// Solves the plane equation for the distance along the pointer's ray. With the plane at z = 5 its
// Distance() is -5, and a ray from z = -10 straight along +z gives -(-10 - 5) / 1 = 15. Without a
// camera, with a ray parallel to the plane, or with the plane not in front of the ray, the result
// is the world origin.
glm::vec3 SmoothScroll::GetHitPoint() const {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return glm::vec3(0);
    const platform::RenderRay ray = camera->ScreenPointToRay(platform::Input::PointerPosition());
    const float denominator = glm::dot(planeHit.Normal(), ray.direction);
    if (std::abs(denominator) < 1e-6f) return glm::vec3(0);
    const float distance = -(glm::dot(planeHit.Normal(), ray.origin) + planeHit.Distance()) / denominator;
    if (distance <= 0) return glm::vec3(0);
    return ray.Point(distance);
}

// UI under the pointer takes the press first. Otherwise the collider hit within the camera's far
// distance must belong to this object or to one below it, so objects placed on the map can be used
// to drag it too.
bool SmoothScroll::PressIsOnMap() const {
    if (platform::EventSystem::IsPointerOverUI()) return false;
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return false;
    const platform::RenderRay ray = camera->ScreenPointToRay(platform::Input::PointerPosition());
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray.As<platform::Ray>(), camera->farClip, hit)) return false;
    platform::SceneObject& touched = hit.collider->Object();
    return &touched == &Object() || touched.IsChildOf(Object());
}

void SmoothScroll::OnFrame() {
    // The glide runs before this frame's pointer, so a release starts its glide on the next frame.
    if (bTranslating) Glide();
    if (doLerp) PullBack();

    const float now = static_cast<float>(platform::Time::GameTime());
    if (platform::Input::PointerDown() && PressIsOnMap()) {
        pressed_ = true;
        bTranslating = false;
        // Both points begin at the press: v3StartPos stays for the release speed, while v3LastPos
        // advances each held frame so that only the new travel is added.
        v3StartPos = v3LastPos = GetHitPoint();
        fStartTime = now;
        return;
    }
    // A hold that began on the UI or off the map never set pressed_, so its movement and release
    // are ignored.
    if (!pressed_) return;
    const glm::vec3 p = GetHitPoint();
    if (platform::Input::PointerUp()) {
        pressed_ = false;
        const float held = now - fStartTime;
        // The average speed of the whole hold, turned into a step per frame: 3 units in 0.5 s with
        // a 0.02 s frame give 6 * 0.02 = 0.12. A hold of no length gives no step instead of a
        // division by zero.
        v3Delta = held > 0 ? (p - v3StartPos) / held * platform::Time::DeltaTime() : glm::vec3(0);
        bTranslating = true;
        CheckBorders();
    } else if (platform::Input::PointerHeld()) {
        Object().SetPosition(Object().Position() + (p - v3LastPos));
        v3LastPos = p;
    }
}

void SmoothScroll::Glide() {
    Object().SetPosition(Object().Position() + v3Delta);
    // The step shrinks once per frame: at 0.98 a step of 0.12 becomes 0.1176, and falls below the
    // default threshold of 0.01 after about 123 frames.
    v3Delta *= fResistanceFactor;
    if (glm::length(v3Delta) < fStopThreashold) {
        bTranslating = false;
        CheckBorders();
    }
}

void SmoothScroll::PullBack() {
    bTranslating = false;
    // A 0.02 s frame gives t = 0.06, so 6% of the remaining gap is closed. The clamp keeps a frame
    // longer than a third of a second from overshooting the target.
    const float t = std::clamp(platform::Time::DeltaTime() * 3, 0.0f, 1.0f);
    const glm::vec3 p = Object().Position();
    Object().SetPosition({p.x + (lerpTarget.x - p.x) * t, p.y + (lerpTarget.y - p.y) * t, 0});
    const glm::vec2 now(Object().Position());
    // Each step covers a share of what is left, so the approach keeps slowing; within half a unit
    // it counts as done.
    if (glm::length(now - lerpTarget) < 0.5f) doLerp = false;
}

// Compares the map's border markers with the camera's corner markers. With the left border at x =
// 3 and the screen's left corner at x = 1 there is a gap, so the target takes its x from
// LerpBack_Down_Left and keeps the map's y. It needs all six markers, and with no gap it leaves
// doLerp and lerpTarget as they were.
void SmoothScroll::CheckBorders() {
    if (!border_Down_Left || !border_Up_Right || !posCamBorder_DOWN_LEFT || !posCamBorder_UP_RIGHT ||
        !LerpBack_UP_Right || !LerpBack_Down_Left)
        return;
    const glm::vec3 map = Object().Position();
    const glm::vec3 downLeft = border_Down_Left->Position(), upRight = border_Up_Right->Position();
    const glm::vec3 camDownLeft = posCamBorder_DOWN_LEFT->Position();
    const glm::vec3 camUpRight = posCamBorder_UP_RIGHT->Position();
    float x = map.x;
    if (downLeft.x > camDownLeft.x) {
        x = LerpBack_Down_Left->Position().x;
        lerpTarget = {x, map.y};
        doLerp = true;
    }
    if (upRight.x < camUpRight.x) {
        x = LerpBack_UP_Right->Position().x;
        lerpTarget = {x, map.y};
        doLerp = true;
    }
    // Here x is the map's own or the one corrected above, so a gap at a corner is closed on both
    // axes with a single target.
    if (upRight.y < camUpRight.y) {
        lerpTarget = {x, LerpBack_UP_Right->Position().y};
        doLerp = true;
    }
    if (downLeft.y > camDownLeft.y) {
        lerpTarget = {x, LerpBack_Down_Left->Position().y};
        doLerp = true;
    }
}

void SmoothScroll::Register() {
    platform::TypeRegistry::Register<SmoothScroll>("SmoothScroll")
        .Field("fResistanceFactor", &SmoothScroll::fResistanceFactor)
        .Field("fStopThreashold", &SmoothScroll::fStopThreashold);
}
