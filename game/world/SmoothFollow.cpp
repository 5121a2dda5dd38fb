#include "game/world/SmoothFollow.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Maths.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using platform::ObjectRef;
using platform::Time;

void SmoothFollow::OnLateFrame() {
    platform::SceneObject* t = target.Get();
    if (!t) return;
    platform::SceneObject& self = Object();
    float wantedHeading = t->EulerAngles().y;
    float wantedHeight = t->Position().y + height;
    float heading = self.EulerAngles().y;
    float currentHeight = self.Position().y;
    float dt = Time::DeltaTime();
    heading = platform::LerpAngle(heading, wantedHeading, rotationDamping * dt);
    currentHeight += (wantedHeight - currentHeight) * glm::clamp(heightDamping * dt, 0.0f, 1.0f);
    glm::quat turn = platform::AngleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    glm::vec3 position = t->Position() - turn * glm::vec3(0, 0, 1) * distance;
    position.y = currentHeight;
    self.SetPosition(position);
    self.LookAt(t->Position());
}

void CameraFollowFirst::OnFrame() {
    platform::SceneObject* t = target.Get();
    if (!t) return;
    glm::vec3 p = t->Position(), f = t->Forward();
    // With both scales at 1, a target at (0, 1, 20) facing +Z gives the goal (0, 1, 15).
    glm::vec3 goal(p.x - 5 * f.x, targetUP * (p.y - 5 * f.y), (p.z - 5 * f.z) * targetDistance);
    glm::vec3 velocity(0);  // every frame starts from rest
    Object().SetPosition(
        platform::DampedFollow(Object().Position(), goal, velocity, 0.05f, Time::DeltaTime()));
    Object().SetRotation(t->Rotation());
}

void PanelUICamera::OnFirstFrame() {
    auto* canvas = Object().GetBehaviour<platform::Canvas>();
    if (!canvas) return;
    canvas->renderMode = platform::RenderMode::ScreenCamera;
    // Without a main camera the canvas keeps the camera it had, and the other settings still
    // apply.
    if (auto* cam = platform::Objects::FindWithTag("MainCamera")) canvas->camera = cam;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 1000;
}

void VillageController::OnCreate() {
    player = platform::Objects::FindWithTag("Player");
    trCamera = platform::Objects::Find("CameraVillage2");
}

void VillageController::OnFirstFrame() {
    // This is not the camera that OnLateFrame aims: its animation is slowed to a tenth, while
    // "CameraVillage2" is the one turned towards the player.
    if (auto* cam = Object().FindChild("CameraVillage"))
        if (auto* anim = cam->GetBehaviour<platform::Animator>()) anim->SetSpeed(0.1f);
}

void VillageController::OnLateFrame() {
    if (trCamera && player) trCamera->LookAt(player->Position());
}

void SmoothFollow::Register() {
    platform::TypeRegistry::Register<SmoothFollow>("SmoothFollow")
        .Field("target", &SmoothFollow::target)
        .Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("heightDamping", &SmoothFollow::heightDamping)
        .Field("rotationDamping", &SmoothFollow::rotationDamping);
}

void CameraFollowFirst::Register() {
    platform::TypeRegistry::Register<CameraFollowFirst>("CameraFollowFirst")
        .Field("target", &CameraFollowFirst::target)
        .Field("targetUP", &CameraFollowFirst::targetUP)
        .Field("targetDistance", &CameraFollowFirst::targetDistance);
}

void PanelUICamera::Register() {
    platform::TypeRegistry::Register<PanelUICamera>("PanelUICamera");
}

void VillageController::Register() {
    platform::TypeRegistry::Register<VillageController>("VillageController")
        .Field("player", &VillageController::player)
        .Field("trCamera", &VillageController::trCamera);
}
