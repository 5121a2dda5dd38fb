// What the 3D drawing layer needs to know about one view of the world: camera matrices, the sun, the
// fog, the world bend and the clear colour. The render model's adapter fills it; tests fill it by hand.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"

namespace platform {

struct DrawLight {
    glm::vec3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1;
    Color ambient{0.45f, 0.45f, 0.5f, 1};
    bool shadows = true;
    float shadowStrength = 0.35f;   // how far a shadowed surface goes toward shadowColor
    Color shadowColor{0, 0, 0, 1};  // what a full-strength shadow multiplies the ground by
    float shadowPlaneY = 0;         // shadows fall on this horizontal plane
    float shadowDistance = 0;       // view depth where shadows have faded out; 0: no limit
};

struct DrawFog {
    bool enabled = false;
    Color color{0.6f, 0.75f, 0.9f, 1};
    float start = 30, end = 120;  // view distance where it begins and where it is complete
};

// Each vertex moves by (x, y) * d^2, d its distance ahead of the pivot along world z (behind it the same).
struct DrawBend {
    bool enabled = false;
    float x = 0, y = 0;
    float pivotZ = 0;
};

struct DrawView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    bool clear = true;       // the colour buffer, to clearColor
    bool clearDepth = true;  // false: draw into what earlier views left, depth included
    Color clearColor{0.6f, 0.75f, 0.9f, 1};
    DrawLight light;
    DrawFog fog;
    DrawBend bend;
};

// The view matrix of a camera at `position` with `rotation` (its local z looks forward, x is right).
glm::mat4 CameraView(glm::vec3 position, glm::quat rotation);
// Perspective over view space where +z is ahead; fovY in degrees.
glm::mat4 CameraProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// Where the vertex shader moves a world point of the bent world.
glm::vec3 BentPosition(const DrawBend& bend, glm::vec3 world);

}  // namespace platform
