// The world bend: the road and everything on it curve away from a pivot (the runner) as they get
// farther ahead. A point d units ahead of the pivot along z moves sideways by sidewaysAmount * d^2 and
// up by verticalAmount * d^2 (behind the pivot the same, by symmetry). The front end's vertex shader does
// this on the GPU; BendPoint does it on the CPU for tests and picking.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {

// What the shader needs; `enabled` false means no bending at all.
struct BendParams {
    bool enabled = false;
    glm::vec3 pivot{0};
    float sidewaysAmount = 0;
    float verticalAmount = 0;
};

glm::vec3 BendPoint(const BendParams& bend, glm::vec3 world);

// The bend moves vertices only, so a long straight edge stays a chord of the curve and the road shows
// kinks. A unit box drawn with this world matrix is cut into this many cells along each of its axes:
// one per kBendCellLength of reach along z, rounded up to a power of two (at most kMaxBendCells) so
// that few meshes serve every box. Under the strongest bend the game uses, a 4-unit chord strays
// about a centimetre from the curve.
inline constexpr float kBendCellLength = 4;
inline constexpr int kMaxBendCells = 64;
glm::ivec3 BendCells(const glm::mat4& world);

class WorldBend : public Behaviour {
  public:
    static void Register();

    ObjectRef pivot;             // follows this object when set
    glm::vec3 pivotPosition{0};  // else bends around this point
    float sidewaysAmount = 0;
    float verticalAmount = 0;

    glm::vec3 PivotPoint() const;
    // Bends only while enabled on an active object.
    BendParams Params() const;
    glm::vec3 BendPoint(glm::vec3 world) const { return platform::BendPoint(Params(), world); }

    // The bend of the running engine's scene: the most recently enabled one, or null.
    static WorldBend* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
