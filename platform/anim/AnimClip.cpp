#include "platform/anim/AnimClip.h"

#include <algorithm>

namespace platform {

glm::vec3 AnimCurve::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0);
    // Written as "not after" so that a NaN time holds the first key instead of searching past the end.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, f);
}

unsigned AnimTrack::Channels() const {
    unsigned mask = 0;
    for (int c = 0; c < kAnimChannelCount; ++c)
        if (!curves[c].Empty()) mask |= 1u << unsigned(c);
    return mask;
}

}  // namespace platform
