#include "platform/frontend/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

float FramePacer::Next(float measured) {
    if (!std::isfinite(measured) || measured < 0) measured = 0;
    const float limit = kMaxFrames * usual_;
    const float cut = std::min(measured, limit);
    // The usual pace follows the frames slowly, a hitch counting only as far as it was cut: a display
    // that really runs at 30 Hz (or 144) is learned within a second or so, one long frame moves it
    // by a twentieth of a frame.
    usual_ = std::clamp(usual_ + (cut - usual_) * 0.05f, kFastest, kSlowest);
    recent_[next_] = cut;
    next_ = (next_ + 1) % kWindow;
    float sum = 0;
    for (float f : recent_)
        sum += f;
    return std::min(sum / float(kWindow), kMaxFrames * usual_);
}

void FramePacer::Reset() {
    *this = FramePacer();
}

}  // namespace platform
