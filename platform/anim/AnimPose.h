// The objects an Animator's controller animates and the pose built for them each frame: every channel
// the controller owns starts at its rest value, the playing states' clips overlay it, and the result is
// written to the local transforms. A channel no playing state keys thus returns to rest, so a collider
// shrunk by a roll is whole again once the roll is over.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/core/SceneObject.h"

namespace platform {

class AnimController;

class AnimPose {
  public:
    // Finds the controller's targets below `root`; one found for the first time has its current local
    // transform recorded as its rest pose. A target that is missing is reported once.
    void Bind(SceneObject& root, const AnimController& controller);
    void Clear() { targets_.clear(); }

    void Begin();
    void Add(const AnimClip& clip, float time);
    void Write() const;

  private:
    struct Target {
        ObjectRef object;
        unsigned channels = 0;
        bool reported = false;
        glm::vec3 restPosition{0}, restScale{1};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 position{0}, euler{0}, scale{1};
        bool rotated = false;  // `euler` replaces the rest rotation
        // The angles last written and the rotation they made, so a pose that holds still costs no trig.
        mutable glm::vec3 writtenEuler{0};
        mutable glm::quat writtenRotation{0, 0, 0, 0};
    };
    std::vector<Target> targets_;
};

}  // namespace platform
