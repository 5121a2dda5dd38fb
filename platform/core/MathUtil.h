// Small maths helpers the game's movement code leans on.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// Steps by at most maxDelta and lands exactly on the target: with a step of 3, 0 towards 10 gives
// 3, and 9 gives 10.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (glm::abs(target - current) <= maxDelta) return target;
    return current + glm::sign(target - current) * maxDelta;
}

inline glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    // The zero test keeps the division below from running on a zero length when maxDistance is
    // negative.
    if (len <= maxDistance || len == 0) return target;
    return current + d / len * maxDistance;
}

inline float Repeat(float t, float length) {
    // Floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
    // catches rounding just outside the range.
    return glm::clamp(t - glm::floor(t / length) * length, 0.0f, length);
}

// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, which becomes -20.
    // Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

inline float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * glm::clamp(t, 0.0f, 1.0f);
}

inline float Clamp01(float v) {
    return glm::clamp(v, 0.0f, 1.0f);
}

// A critically damped follow toward target, reaching it in about smoothTime.
inline float DampedFollow(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = glm::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    // From rest at 0 towards 10, with smoothTime 0.5 and dt 0.1, omega is 4, change -10 and temp
    // -4, so the result is 10 - 14 * 0.6703, about 0.62, and velocity about 10.7.
    float result = target + (change + temp) * exp;
    if ((target - current > 0) == (result > target)) {  // never overshoot
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

inline glm::vec3 DampedFollow(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                              float dt) {
    // Each axis is followed on its own, with its own velocity component. The caller must keep
    // velocity between calls.
    return {DampedFollow(current.x, target.x, velocity.x, smoothTime, dt),
            DampedFollow(current.y, target.y, velocity.y, smoothTime, dt),
            DampedFollow(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace platform
