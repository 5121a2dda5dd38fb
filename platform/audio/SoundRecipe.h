// The ".sound" recipe language: a clip described as a mix of synthesized voices, rendered to PCM at
// load time so the repository holds no binary media.
//
//   {"length": 0.25, "rate": 22050, "volume": 1, "noise": 0.1, "seed": 7,
//    "voices": [{"wave": "square", "from": 880, "to": 440, "volume": 0.5, "attack": 0.01, "decay": 0.2}]}
//
// Top level: "voices" (array), "length" seconds (default: where the last voice ends), "rate" (8000 to
// 48000, default 22050), "volume" (master gain), "noise" (white noise at that level over the whole clip,
// fading out), "seed" (for the noise). A voice: "wave" sine | square | triangle | saw | noise; either one
// tone ("from" Hz, "to" Hz for a sweep, "start" and "length" seconds) or a sequence of "notes"
// [{"f": 440 or "n": "A4" / 69, "t": start, "d": duration, "v": volume, "to": slide target Hz}] with
// "beat" the seconds one unit of t and d lasts (default 1); "sweep" linear | exponential; "volume";
// an envelope per tone: "attack", "decay" seconds down to "sustain" (a level; 0 when a decay is given,
// else 1), "release" seconds at the end; "duty" of a square wave; "vibrato" Hz with "vibratoDepth"
// semitones. A noise voice with "from" holds each random value for one cycle, for a lower rumble.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {

class LoadContext;
class Resource;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct SoundTone {
    float start = 0;   // seconds
    float length = 0;  // seconds
    float from = 440;  // Hz
    float to = 440;
    float volume = 1;
};

struct SoundVoice {
    Wave wave = Wave::Sine;
    bool exponentialSweep = false;
    float volume = 1;
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.005f;
    float duty = 0.5f;
    float vibrato = 0, vibratoDepth = 0;
    bool pitched = true;  // a noise voice without "from" changes every sample
    std::vector<SoundTone> tones;
};

struct SoundRecipe {
    float length = 0;
    int rate = 22050;
    float volume = 1;
    float noise = 0;
    uint32_t seed = 1;
    std::vector<SoundVoice> voices;
};

// What a recipe may render: a clip of a minute at the highest rate, and its tones together four times
// that, so that a load stays well under a second and a few megabytes.
constexpr size_t kMaxSoundSamples = 48000 * 60;
constexpr size_t kMaxToneSamples = 4 * kMaxSoundSamples;

bool ReadSoundRecipe(const nlohmann::json& doc, SoundRecipe& out, LoadContext& ctx);
// A loader for the resource cache: reads the recipe and renders it into an AudioClip.
std::unique_ptr<Resource> LoadSoundFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
