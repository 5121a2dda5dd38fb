// World-space shapes of colliders and the tests between them: overlap, push-out, ray hits. Boxes are
// tested as their world axis-aligned box (a rotated box as the box around it); spheres as spheres.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/Ray.h"

namespace platform {

class SceneObject;

// An object's placement in the world, as its transform keeps it.
struct Pose {
    glm::vec3 position{0};
    glm::mat3 linear{1};  // rotation and scale; only filled in when something on the way is rotated
    glm::vec3 scale{1};   // lossy scale
    bool rotated = false;

    glm::vec3 TransformPoint(glm::vec3 local) const {
        return position + (rotated ? linear * local : scale * local);
    }
};

Pose WorldPoseOf(const SceneObject& object);

enum class ShapeKind : uint8_t { Box, Sphere };

struct WorldShape {
    Bounds bounds;
    glm::vec3 center{0};
    float radius = 0;  // spheres only
    ShapeKind kind = ShapeKind::Box;

    void Translate(glm::vec3 d) {
        bounds.Translate(d);
        center += d;
    }
};

WorldShape BoxShape(const Pose& pose, glm::vec3 center, glm::vec3 size);
WorldShape SphereShape(const Pose& pose, glm::vec3 center, float radius);

// True when the shapes overlap or lie within `margin` of each other.
bool Overlaps(const WorldShape& a, const WorldShape& b, float margin);

// How far and along which unit normal `a` must move to leave `b`. False when they do not overlap.
// Boxes separate along the axis of least penetration.
bool Penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth);

// Volume of the overlap of the two boxes around the shapes; orders contacts, deepest first.
float OverlapVolume(const Bounds& a, const Bounds& b);

// Nearest hit of the ray within maxDistance, with the surface normal there. A ray starting inside
// the shape hits at distance 0 with the normal facing back along the ray.
bool RayHit(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);

}  // namespace platform
