/*
 * Turns placed colliders into world-space boxes and spheres and tests them against each other and
 * against rays. Both kinds carry bounds, and box tests use those alone, so a rotated box acts as
 * the upright box around it. Penetration gives the push that frees its first shape, Overlaps only
 * tells whether two lie within a margin, and a ray starting inside a shape hits it at distance 0.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"

namespace platform {
Pose WorldPoseOf(const SceneObject& object) {
    const WorldPlacement& w = object.World();
    Pose pose;
    pose.position = w.position;
    pose.scale = w.scale;
    pose.rotated = w.rotated;
    if (w.rotated) pose.linear = w.linear;
    return pose;
}

// Signs of size and scale drop out, so a mirrored box keeps min below max. A cube of edge 2 turned
// 45 degrees about y, at scale 1, gets extents of about 1.41 in x and z and 1 in y.
WorldShape BoxShape(const Pose& pose, glm::vec3 center, glm::vec3 size) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = pose.TransformPoint(center);
    glm::vec3 half = glm::abs(size) * 0.5f;
    glm::vec3 extents;
    if (pose.rotated) {
        const glm::mat3& m = pose.linear;
        // The box around the transformed box: each world axis gathers |m| times the half size.
        for (int axis = 0; axis < 3; ++axis)
            extents[axis] =
                std::abs(m[0][axis]) * half.x + std::abs(m[1][axis]) * half.y + std::abs(m[2][axis]) * half.z;
    } else {
        extents = glm::abs(pose.scale) * half;
    }
    shape.bounds = Bounds::FromCenterExtents(shape.center, extents);
    shape.radius = 0;
    return shape;
}

WorldShape SphereShape(const Pose& pose, glm::vec3 center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = pose.TransformPoint(center);
    glm::vec3 s = glm::abs(pose.scale);
    // Uneven scale never makes an ellipsoid; the largest axis wins: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    shape.bounds = Bounds::FromCenterExtents(shape.center, glm::vec3(shape.radius));
    return shape;
}

namespace {

float Squared(glm::vec3 v) {
    return glm::dot(v, v);
}

// Box against box: the axis along which the overlap is thinnest.
bool BoxPenetration(const Bounds& a, const Bounds& b, glm::vec3& normal, float& depth) {
    depth = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        float pushUp = b.max[axis] - a.min[axis];    // moving a toward +axis
        float pushDown = a.max[axis] - b.min[axis];  // moving a toward -axis
        // One axis without overlap settles it, and faces that merely meet count as apart. A body
        // spanning y 0.9 to 1.9 on ground from 0 to 1 has pushUp 0.1 and pushDown 1.9: it leaves
        // upward by 0.1 if x and z overlap by more.
        if (pushUp <= 0 || pushDown <= 0) return false;
        float d = std::min(pushUp, pushDown);
        if (d < depth) {
            depth = d;
            normal = glm::vec3(0);
            normal[axis] = pushUp < pushDown ? 1.0f : -1.0f;
        }
    }
    return true;
}

// A sphere (c, r) against a box; the normal pushes the sphere out.
bool SphereBoxPenetration(glm::vec3 c, float r, const Bounds& box, glm::vec3& normal, float& depth) {
    glm::vec3 closest = box.ClosestPoint(c);
    glm::vec3 d = c - closest;
    float distSq = Squared(d);
    if (distSq > 0) {
        if (distSq >= r * r) return false;
        float dist = std::sqrt(distSq);
        normal = d / dist;
        depth = r - dist;
        return true;
    }
    // The centre is inside the box: leave through the nearest face.
    depth = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        float up = box.max[axis] - c[axis], down = c[axis] - box.min[axis];
        float dd = std::min(up, down);
        if (dd < depth) {
            depth = dd;
            normal = glm::vec3(0);
            normal[axis] = up < down ? 1.0f : -1.0f;
        }
    }
    // The centre travels to the face, then the radius beyond it: 0.2 under the top with radius 0.5
    // gives 0.7.
    depth += r;
    return true;
}

}  // namespace

// Unlike in Penetration, a gap up to the margin counts: two spheres of radius 0.5 with margin
// 0.001 overlap until their centres are more than 1.001 apart.
bool Overlaps(const WorldShape& a, const WorldShape& b, float margin) {
    if (!a.bounds.Expanded(margin).Intersects(b.bounds)) return false;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return true;
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) {
        float r = a.radius + b.radius + margin;
        return Squared(a.center - b.center) <= r * r;
    }
    const WorldShape& sphere = a.kind == ShapeKind::Sphere ? a : b;
    const WorldShape& box = a.kind == ShapeKind::Sphere ? b : a;
    float r = sphere.radius + margin;
    return Squared(sphere.center - box.bounds.ClosestPoint(sphere.center)) <= r * r;
}

bool Penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box)
        return BoxPenetration(a.bounds, b.bounds, normal, depth);
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) {
        glm::vec3 d = a.center - b.center;
        float r = a.radius + b.radius;
        float distSq = Squared(d);
        if (distSq >= r * r) return false;
        float dist = std::sqrt(distSq);
        // Coinciding centres give no direction, so up is picked instead of dividing by zero.
        normal = dist > 0 ? d / dist : glm::vec3(0, 1, 0);
        depth = r - dist;
        return true;
    }
    if (a.kind == ShapeKind::Sphere) return SphereBoxPenetration(a.center, a.radius, b.bounds, normal, depth);
    // The helper's normal pushes the sphere, which is b here, so it is flipped to move a.
    if (!SphereBoxPenetration(b.center, b.radius, a.bounds, normal, depth)) return false;
    normal = -normal;
    return true;
}

float OverlapVolume(const Bounds& a, const Bounds& b) {
    // Clamped at zero, because two negative sides would otherwise multiply into a positive volume
    // for separate boxes.
    glm::vec3 size = glm::max(glm::min(a.max, b.max) - glm::max(a.min, b.min), glm::vec3(0));
    return size.x * size.y * size.z;
}

namespace {

bool RayBox(const Bounds& box, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    if (box.Contains(ray.origin)) {
        distance = 0;
        normal = -ray.direction;
        return true;
    }
    // The ray is in the box between its latest entry and its earliest exit over the three axes.
    // From x = 0 toward +x, a box from 2 to 4 gives t0 = 2 and t1 = 4, and the normal is -x,
    // against the ray.
    float enter = -std::numeric_limits<float>::max(), exit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        // Parallel to this pair of faces: dividing would be meaningless, and the ray misses unless
        // it starts between them.
        if (std::abs(d) < 1e-12f) {
            if (o < box.min[axis] || o > box.max[axis]) return false;
            continue;
        }
        float t0 = (box.min[axis] - o) / d, t1 = (box.max[axis] - o) / d;
        float sign = -1;  // entering through the min face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
    }
    // The origin is outside, so a hit enters at a positive distance.
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    normal = glm::vec3(0);
    normal[enterAxis] = enterSign;
    return true;
}

bool RaySphere(glm::vec3 c, float r, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    glm::vec3 m = ray.origin - c;
    // Solves t * t + 2 * b * t + cc = 0, which relies on a unit direction. With the centre 5 ahead
    // and radius 1, cc is 24, b is -5, disc is 1 and t is 4, the nearer crossing.
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0) {
        distance = 0;
        normal = -ray.direction;
        return true;
    }
    float b = glm::dot(m, ray.direction);
    if (b > 0) return false;  // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    distance = std::max(t, 0.0f);
    normal = glm::normalize(ray.Point(distance) - c);
    return true;
}

}  // namespace

bool RayHit(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    // Checked before the shape tests, where an origin inside would count as a hit even without a
    // direction.
    if (glm::dot(ray.direction, ray.direction) == 0) return false;
    if (shape.kind == ShapeKind::Sphere)
        return RaySphere(shape.center, shape.radius, ray, maxDistance, distance, normal);
    return RayBox(shape.bounds, ray, maxDistance, distance, normal);
}

}  // namespace platform
