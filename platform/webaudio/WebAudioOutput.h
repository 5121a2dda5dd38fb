// The sound device of the web page: Web Audio. Browsers start sound only after a gesture, so Open
// only gets ready, and the first pointerdown, touchend or keydown creates (or resumes) the audio
// context; nothing waits for it, and until then frames drop their sound. Without Web Audio at all
// (node, an old browser) the game plays muted.
//
// The page's loop installs the mixer once; the engine's audio system advances it every frame, and
// that is what feeds the device, so the loop calls nothing else:
//     output.Open();
//     engine.System<platform::AudioSystem>().SetMixer(output.MakeMixer());
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/webaudio/AudioFeed.h"

namespace platform {

class WebAudioOutput {
  public:
    // What the device asks of the page: 44.1 kHz stereo in blocks of this many frames.
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBlockFrames = 1024;

    WebAudioOutput() = default;
    ~WebAudioOutput();
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    // False (and muted) when the host has no Web Audio; the reason goes to the log.
    bool Open();
    void Close();
    bool Muted() const { return !feed_; }
    int SampleRate() const { return feed_ ? feed_->rate : 0; }
    int Channels() const { return feed_ ? feed_->queue.Channels() : 0; }
    // The player's gesture has started the device.
    bool Started() const { return feed_ && feed_->deviceRunning; }

    // The mixer that plays through this output, for AudioSystem::SetMixer; muted, a mixer that plays
    // nowhere. It may outlive the output.
    std::unique_ptr<AudioMixer> MakeMixer() const;

    // The frames a mixer keeps queued ahead of the device at `rate`.
    static size_t LeadFrames(int rate);

  private:
    std::shared_ptr<AudioFeed> feed_;
};

}  // namespace platform
