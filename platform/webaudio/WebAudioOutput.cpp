#include "platform/webaudio/WebAudioOutput.h"

#include "platform/audio/NullMixer.h"
#include "platform/core/Log.h"
#include "platform/webaudio/WebAudioHost.h"
#include "platform/webaudio/WebMixer.h"

namespace platform {

WebAudioOutput::~WebAudioOutput() {
    Close();
}

size_t WebAudioOutput::LeadFrames(int rate) {
    // A device block, and 60 ms for a frame that comes late.
    return size_t(kBlockFrames) + size_t(rate) * 60 / 1000;
}

bool WebAudioOutput::Open() {
    Close();
    if (!webaudio_host::Open(kRate, kChannels, kBlockFrames)) {
        Log::Warning("no Web Audio in this browser; playing muted");
        return false;
    }
    feed_ = std::make_shared<AudioFeed>(kRate, kChannels, LeadFrames(kRate));
    webaudio_host::SetCurrent(feed_);
    return true;
}

void WebAudioOutput::Close() {
    if (!feed_) return;
    webaudio_host::SetCurrent(nullptr);
    webaudio_host::Close();
    // A mixer still holding the feed mixes on for nobody, like the frames before the first gesture.
    feed_->deviceRunning = false;
    feed_.reset();
}

std::unique_ptr<AudioMixer> WebAudioOutput::MakeMixer() const {
    if (!feed_) return std::make_unique<NullMixer>();
    return std::make_unique<WebMixer>(feed_);
}

}  // namespace platform
