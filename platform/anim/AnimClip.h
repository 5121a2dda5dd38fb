// A procedural clip: keyframed local position, Euler rotation and scale of objects below the animated
// one, sampled with linear interpolation. A collider on a track's object follows its scale, so a clip
// can also lower and shrink a collider.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

enum class AnimChannel { Position = 0, Rotation = 1, Scale = 2 };
constexpr int kAnimChannelCount = 3;
constexpr unsigned ChannelBit(AnimChannel c) {
    return 1u << unsigned(c);
}

struct AnimKey {
    float time = 0;  // seconds from the start of the state
    glm::vec3 value{0};
};

// Keys in ascending time; before the first key the first value holds, after the last the last.
struct AnimCurve {
    std::vector<AnimKey> keys;
    bool Empty() const { return keys.empty(); }
    glm::vec3 Sample(float time) const;
};

struct AnimTrack {
    std::string path;   // of the object, relative to the animated one; "" for the object itself
    size_t target = 0;  // index into the controller's targets
    AnimCurve curves[kAnimChannelCount];
    const AnimCurve& Curve(AnimChannel c) const { return curves[int(c)]; }
    unsigned Channels() const;
};

struct AnimClip {
    std::vector<AnimTrack> tracks;
};

}  // namespace platform
