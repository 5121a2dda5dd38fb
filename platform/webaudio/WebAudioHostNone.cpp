// A build with no browser around it has no Web Audio: the output stays muted.
#include "platform/webaudio/WebAudioHost.h"

namespace platform::webaudio_host {

bool Open(int, int, int) {
    return false;
}

void Close() {}

void SetCurrent(std::shared_ptr<AudioFeed>) {}

}  // namespace platform::webaudio_host
