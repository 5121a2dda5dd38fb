// The engine's browser pieces on a page of their own: the stored values in /data, kept by
// web/storage.js, the Web Audio output with its mixer, and a plain GET through the browser's fetch.
// The page's script drives it, frame by frame, through the calls below.
#include <emscripten.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/MainThread.h"
#include "platform/store/StoredValues.h"
#include "platform/web/WebRequest.h"
#include "platform/webaudio/WebAudioOutput.h"

namespace {

platform::WebAudioOutput output;
std::unique_ptr<platform::AudioMixer> mixer;
std::unique_ptr<platform::AudioClip> tone;
std::shared_ptr<platform::WebRequest> request;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void page_set_int(const char* key, int value) {
    platform::StoredValues::SetInt(key, value);
}

EMSCRIPTEN_KEEPALIVE int page_get_int(const char* key) {
    return platform::StoredValues::GetInt(key);
}

EMSCRIPTEN_KEEPALIVE int page_can_save() {
    return platform::StoredValues::CanSave() ? 1 : 0;
}

// A frame, as the game's loop has it: the hand-offs drained, the mixer advanced, the stored values
// flushed at its end.
EMSCRIPTEN_KEEPALIVE void page_frame(float seconds) {
    platform::MainThread::Drain();
    if (mixer) mixer->Advance(seconds);
    platform::StoredValues::FlushIfChanged();
}

EMSCRIPTEN_KEEPALIVE void page_get(const char* url) {
    request = platform::WebRequest::Get(url);
}

EMSCRIPTEN_KEEPALIVE int page_get_done() {
    return request && request->IsDone() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* page_get_text() {
    return request ? request->Text().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* page_get_error() {
    return request ? request->Error().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int page_play_tone() {
    return mixer ? int(mixer->Start({.clip = tone.get(), .volume = 0.2f, .loop = true})) : 0;
}

EMSCRIPTEN_KEEPALIVE int page_audio_started() {
    return output.Started() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int page_audio_muted() {
    return output.Muted() ? 1 : 0;
}
}

int main() {
    platform::MainThread::BindToCurrentThread();
    platform::StoredValues::Open("/data/stored-values.db");
    output.Open();
    mixer = output.MakeMixer();
    // A second of A4.
    std::vector<float> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(i) / 44100.0));
    tone = std::make_unique<platform::AudioClip>("tone", 44100, 1, samples);
    return 0;
}
