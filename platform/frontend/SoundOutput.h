// The sound device, through SDL2_mixer. When no device opens (no sound card, SDL_AUDIODRIVER=dummy
// in a test) the game runs muted rather than failing.
#pragma once

#include <string>

namespace platform {

class SoundOutput {
  public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // False (and muted) when no device could be opened; the reason goes to the log.
    bool Open();
    void Close();
    bool Muted() const { return !open_; }
    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }

  private:
    bool subsystem_ = false;
    bool open_ = false;
    int rate_ = 0, channels_ = 0;
};

}  // namespace platform
