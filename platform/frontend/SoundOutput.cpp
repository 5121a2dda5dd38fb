/*
 * Starts SDL's audio subsystem, then the mixer device, and shuts them down in reverse. Two flags
 * record how far Open got, so Close undoes just that much and a repeated call does nothing.
 */
#include "platform/frontend/SoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace platform {

SoundOutput::~SoundOutput() {
    Close();
}

bool SoundOutput::Open() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound: {}; playing muted", SDL_GetError());
        return false;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("no sound device: {}; playing muted", Mix_GetError());
        Close();
        return false;
    }
    Uint16 format = 0;
    // The device may have settled on another rate or channel count than requested.
    Mix_QuerySpec(&rate_, &format, &channels_);
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

void SoundOutput::Close() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    open_ = false;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

}  // namespace platform
