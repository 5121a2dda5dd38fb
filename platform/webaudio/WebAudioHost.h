// The browser's side of WebAudioOutput: one audio context per page, fed from the current feed.
#pragma once

#include <memory>

#include "platform/webaudio/AudioFeed.h"

namespace platform::webaudio_host {

// Listens for the first gesture; false without Web Audio.
bool Open(int rate, int channels, int blockFrames);
void Close();
// The feed the device pulls from; null for none (it then plays silence).
void SetCurrent(std::shared_ptr<AudioFeed> feed);

}  // namespace platform::webaudio_host
