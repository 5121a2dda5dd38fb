/*
 * Builds one frame's pose for the objects a controller animates and writes it to their local
 * transforms. Bind has to come first, as it fills the target list that the track indices refer to.
 * Each frame then runs Begin, which goes back to the rest values, Add for each playing clip, and
 * Write. Clips are not blended: where two key the same channel, the one added later wins.
 */
#include "platform/anim/AnimPose.h"

#include <cstring>
#include "platform/anim/AnimController.h"

#include "platform/core/Log.h"

namespace platform {
namespace {

// Bit for bit, so a signed zero or a NaN is written as it comes.
template <class V>
bool Same(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace

void AnimPose::Bind(SceneObject& root, const AnimController& controller) {
    targets_.resize(controller.targets.size());
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        t.channels = controller.targets[i].channels;
        // A target found earlier keeps its rest pose. Recording it again on a restart would take a
        // half-played animation for the rest.
        if (t.object) continue;
        const std::string& path = controller.targets[i].path;
        SceneObject* o = path.empty() ? &root : root.FindChild(path);
        if (!o) {
            if (!t.reported)
                Log::Warning("Animator on \"{}\": no child \"{}\" for the tracks of \"{}\"", root.Path(),
                             path, controller.Path());
            t.reported = true;
            continue;
        }
        t.object = ObjectRef(o);
        t.restPosition = o->LocalPosition();
        t.restRotation = o->LocalRotation();
        t.restScale = o->LocalScale();
    }
}

void AnimPose::Begin() {
    for (Target& t : targets_) {
        t.position = t.restPosition;
        t.scale = t.restScale;
        // Rotation is only flagged, since tracks give Euler angles while the rest is a quaternion;
        // Write picks between the two.
        t.rotated = false;
    }
}

void AnimPose::Add(const AnimClip& clip, float time) {
    for (const AnimTrack& track : clip.tracks) {
        if (track.target >= targets_.size()) continue;
        Target& t = targets_[track.target];
        if (!track.Curve(AnimChannel::Position).Empty())
            t.position = track.Curve(AnimChannel::Position).Sample(time);
        if (!track.Curve(AnimChannel::Scale).Empty()) t.scale = track.Curve(AnimChannel::Scale).Sample(time);
        if (!track.Curve(AnimChannel::Rotation).Empty()) {
            t.euler = track.Curve(AnimChannel::Rotation).Sample(time);
            t.rotated = true;
        }
    }
}

void AnimPose::Write() const {
    for (const Target& t : targets_) {
        SceneObject* o = t.object.Get();
        if (!o) continue;
        // A value the object already has is not written again: nothing watching it hears of a change.
        if (t.channels & ChannelBit(AnimChannel::Position) && !Same(o->LocalPosition(), t.position))
            o->SetLocalPosition(t.position);
        if (t.channels & ChannelBit(AnimChannel::Scale) && !Same(o->LocalScale(), t.scale))
            o->SetLocalScale(t.scale);
        if (t.channels & ChannelBit(AnimChannel::Rotation)) {
            if (t.rotated) {
                // The object's rotation is compared as well, so one set from elsewhere since the
                // last write is overwritten even while the angles hold still.
                if (!Same(t.euler, t.writtenEuler) || !Same(o->LocalRotation(), t.writtenRotation)) {
                    o->SetLocalEulerAngles(t.euler);
                    t.writtenEuler = t.euler;
                    // Read back from the object, so the next comparison is with the value it
                    // really holds.
                    t.writtenRotation = o->LocalRotation();
                }
            } else if (!Same(o->LocalRotation(), glm::normalize(t.restRotation))) {
                o->SetLocalRotation(t.restRotation);
            }
        }
    }
}

}  // namespace platform
