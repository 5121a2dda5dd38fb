// The engine's own transcendental functions, for everything the simulation turns, bends or eases.
// C libraries disagree in the last bit, and a run recorded on one build must replay bit for bit on
// another: these use only IEEE basic operations and sqrt, evaluated in double and rounded once.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Log(float x);
float Log2(float x);
float Pow(float x, float y);
float Fmod(float x, float y);

// glm::angleAxis with the functions above; the axis must be unit length.
glm::quat AngleAxis(float radians, glm::vec3 axis);

// glm::extractEulerAngleYXZ of the rotation matrix of q, with the functions above: radians about
// y, x and z.
void EulerAnglesYXZ(glm::quat q, float& y, float& x, float& z);

// A transform's Euler angles, in degrees: z first, then x, then y, all about fixed axes.
glm::quat FromEulerDegrees(glm::vec3 degrees);
// The angles back, each in [0, 360).
glm::vec3 ToEulerDegrees(glm::quat q);

}  // namespace platform
