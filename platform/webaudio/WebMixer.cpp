#include "platform/webaudio/WebMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

WebMixer::WebMixer(std::shared_ptr<AudioFeed> feed) : feed_(std::move(feed)) {
    scratch_.resize(feed_->queue.Capacity() * size_t(feed_->queue.Channels()));
}

void WebMixer::Mix(float* out, size_t frames) {
    voices_.Mix(out, frames, feed_->rate, feed_->queue.Channels());
}

void WebMixer::MixInto(size_t frames, bool keep) {
    const size_t block = feed_->queue.Capacity();
    while (frames > 0) {
        size_t run = std::min(frames, block);
        Mix(scratch_.data(), run);
        if (keep) {
            feed_->queue.Push(scratch_.data(), run);
        } else {
            feed_->dropped += run;
        }
        frames -= run;
    }
}

void WebMixer::Advance(float realSeconds) {
    AudioFeed& feed = *feed_;
    if (feed.deviceRunning) {
        size_t lead = std::min(feed.leadFrames, feed.queue.Capacity());
        if (feed.queue.Frames() < lead) MixInto(lead - feed.queue.Frames(), true);
    } else {
        // Nothing plays it; stale sound must not wait in the queue for the device either.
        feed.queue.Clear();
        float seconds = std::clamp(realSeconds, 0.0f, kLongestStretch);
        MixInto(size_t(std::lround(double(seconds) * double(std::max(1, feed.rate)))), false);
    }
    voices_.DropFinished();
}

VoiceId WebMixer::Start(const VoiceStart& start) {
    return voices_.Start(start);
}

void WebMixer::Stop(VoiceId id) {
    voices_.Stop(id);
}

void WebMixer::StopAll() {
    voices_.StopAll();
}

void WebMixer::SetPaused(VoiceId id, bool paused) {
    voices_.SetPaused(id, paused);
}

void WebMixer::SetVolume(VoiceId id, float volume) {
    voices_.SetVolume(id, volume);
}

void WebMixer::SetPitch(VoiceId id, float pitch) {
    voices_.SetPitch(id, pitch);
}

void WebMixer::SetLoop(VoiceId id, bool loop) {
    voices_.SetLoop(id, loop);
}

void WebMixer::SetMasterVolume(float volume) {
    voices_.SetMasterVolume(volume);
}

VoiceState WebMixer::State(VoiceId id) const {
    return voices_.State(id);
}

float WebMixer::Time(VoiceId id) const {
    return voices_.Time(id);
}

size_t WebMixer::VoiceCount() const {
    return voices_.VoiceCount();
}

}  // namespace platform
