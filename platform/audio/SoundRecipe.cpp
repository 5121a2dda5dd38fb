/*
 * Turns a JSON sound recipe into a rendered clip. LoadSoundFile parses the file, ReadSoundRecipe
 * checks and fills a SoundRecipe, and only a recipe that passes reaches RenderSound. The readers
 * work top down, from recipe to voice to note, and stop at the first error, with PathScope objects
 * marking the place in the document that the error is about. Unknown keys are errors, so a
 * misspelt setting is not silently dropped. Lengths left open are settled after all voices are
 * read, and the size limits are checked last, on the final numbers.
 */
#include "platform/audio/SoundRecipe.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"

namespace platform {
namespace {

constexpr float kMaxLength = 600;  // seconds; a longer clip is surely a typo

// Compares as double before narrowing to float. On failure out keeps its old value.
bool Number(const nlohmann::json& j, float& out, float lo, float hi, LoadContext& ctx) {
    if (!j.is_number() || j.get<double>() < lo || j.get<double>() > hi)
        return ctx.Fail(fmt::format("a number from {} to {}", lo, hi));
    out = j.get<float>();
    return true;
}

// Separate from Number because 0 itself must be refused here, while Number accepts its lower
// bound.
bool Frequency(const nlohmann::json& j, float& out, LoadContext& ctx) {
    if (!j.is_number() || j.get<double>() <= 0 || j.get<double>() > 20000)
        return ctx.Fail("a frequency in Hz, above 0 and at most 20000");
    out = j.get<float>();
    return true;
}

// "A4", "C#3", "Eb5" or a MIDI note number; A4 = 69 = 440 Hz.
bool Note(const nlohmann::json& j, float& out, LoadContext& ctx) {
    // Stays -1 for a wrong type or a malformed name, so the single range check below reports those
    // too.
    int midi = -1;
    if (j.is_number_integer()) {
        midi = j.get<int>();
    } else if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Semitones above C, since octave numbers step up at C: A and B therefore have the largest
        // values.
        static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (s.size() >= 2 && s[0] >= 'A' && s[0] <= 'G') {
            int step = kSteps[s[0] - 'A'];
            size_t at = 1;
            if (s[at] == '#')
                ++step, ++at;
            else if (s[at] == 'b')
                --step, ++at;
            int octave = 0;
            // The number must use up the rest of the string, so "A4x" is refused, and so is "C#",
            // which has no octave.
            auto [end, err] = std::from_chars(s.data() + at, s.data() + s.size(), octave);
            if (at < s.size() && err == std::errc() && end == s.data() + s.size() && octave >= -1 &&
                octave <= 9)
                midi = (octave + 1) * 12 + step;
        }
    }
    // Also catches names that parse but lie outside the range, such as "G#9" at 128.
    if (midi < 0 || midi > 127)
        return ctx.Fail("a note name such as \"A4\", \"C#3\" or \"Eb5\", or a MIDI number 0 to 127");
    // Twelve semitones double the frequency: 60 is nine below 69, so about 261.6 Hz.
    out = 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
    return true;
}

bool ReadWave(const nlohmann::json& j, Wave& out, LoadContext& ctx) {
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
    if (j.is_string())
        for (auto& [name, wave] : kWaves)
            if (j.get<std::string>() == name) {
                out = wave;
                return true;
            }
    return ctx.Fail("one of \"sine\", \"square\", \"triangle\", \"saw\", \"noise\"");
}

// Reads one note into a tone. Times are given in beats and stored in seconds: with a beat of 0.5,
// "t": 4 starts at 2 s.
bool ReadNoteEntry(const nlohmann::json& j, float beat, SoundTone& tone, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("a note: {\"f\": 440, \"t\": 0, \"d\": 0.25}");
    bool pitch = false, duration = false, slide = false;
    for (auto& [key, value] : j.items()) {
        PathScope scope(ctx, key);
        if (key == "f" || key == "n") {
            // Both keys write tone.from, so the second would silently replace the first.
            if (pitch) return ctx.Fail("only one of \"f\" and \"n\"");
            pitch = true;
            if (!(key == "f" ? Frequency(value, tone.from, ctx) : Note(value, tone.from, ctx))) return false;
        } else if (key == "to") {
            slide = true;
            if (!Frequency(value, tone.to, ctx)) return false;
        } else if (key == "t") {
            if (!Number(value, tone.start, 0, kMaxLength, ctx)) return false;
            tone.start *= beat;
        } else if (key == "d") {
            duration = true;
            if (!Number(value, tone.length, 0, kMaxLength, ctx)) return false;
            tone.length *= beat;
        } else if (key == "v") {
            if (!Number(value, tone.volume, 0, 4, ctx)) return false;
        } else {
            return ctx.Fail("f, n, t, d, v or to");
        }
    }
    if (!pitch) return ctx.Fail("a pitch: \"f\" (Hz) or \"n\" (note)");
    if (!duration) return ctx.Fail("a duration \"d\"");
    // Done after the loop so that it does not depend on key order; equal ends mean a steady pitch.
    if (!slide) tone.to = tone.from;
    return true;
}

bool ReadVoice(const nlohmann::json& j, SoundVoice& voice, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("a voice: {\"wave\": \"sine\", \"from\": 440, ...}");
    if (!j.contains("wave")) return ctx.Fail("a voice with a \"wave\"");
    SoundTone tone;
    // A given length is at least 0, so -1 cannot be mistaken for one. ReadSoundRecipe replaces it
    // once the clip's length is known.
    tone.length = -1;  // to the end of the clip unless given
    const bool hasFrom = j.contains("from"), hasTo = j.contains("to"), hasSustain = j.contains("sustain");
    const nlohmann::json* notes = nullptr;
    float beat = 1;
    if (j.contains("beat")) {
        PathScope scope(ctx, "beat");
        if (!Number(j["beat"], beat, 0.001f, 60, ctx)) return false;
    }
    // Fills the voice's settings directly but gathers the single tone apart, because whether that
    // tone is used depends on "notes". The notes are only remembered here and read after the loop.
    for (auto& [key, value] : j.items()) {
        PathScope scope(ctx, key);
        bool ok = true;
        if (key == "wave")
            ok = ReadWave(value, voice.wave, ctx);
        else if (key == "from")
            ok = Frequency(value, tone.from, ctx);
        else if (key == "to")
            ok = Frequency(value, tone.to, ctx);
        else if (key == "start")
            ok = Number(value, tone.start, 0, kMaxLength, ctx);
        else if (key == "length")
            ok = Number(value, tone.length, 0, kMaxLength, ctx);
        else if (key == "volume")
            ok = Number(value, voice.volume, 0, 4, ctx);
        else if (key == "attack")
            ok = Number(value, voice.attack, 0, kMaxLength, ctx);
        else if (key == "decay")
            ok = Number(value, voice.decay, 0, kMaxLength, ctx);
        else if (key == "sustain")
            ok = Number(value, voice.sustain, 0, 1, ctx);
        else if (key == "release")
            ok = Number(value, voice.release, 0, kMaxLength, ctx);
        else if (key == "duty")
            ok = Number(value, voice.duty, 0.01f, 0.99f, ctx);
        else if (key == "vibrato")
            ok = Number(value, voice.vibrato, 0, 100, ctx);
        else if (key == "vibratoDepth")
            ok = Number(value, voice.vibratoDepth, 0, 24, ctx);
        else if (key == "beat")
            continue;
        else if (key == "notes")
            notes = &value;
        else if (key == "sweep") {
            ok = value.is_string() && (value == "linear" || value == "exponential");
            if (!ok) return ctx.Fail("\"linear\" or \"exponential\"");
            voice.exponentialSweep = value == "exponential";
        } else {
            return ctx.Fail(
                "wave, from, to, start, length, notes, beat, sweep, volume, attack, decay, sustain, release, "
                "duty, vibrato or vibratoDepth");
        }
        if (!ok) return false;
    }
    // Depends on the decay, so it waits until all keys are read: a decay alone fades to silence,
    // no decay holds full level.
    if (!hasSustain) voice.sustain = voice.decay > 0 ? 0.0f : 1.0f;
    // Vibrato with a rate but no depth would be inaudible, so it gets half a semitone.
    if (j.contains("vibrato") && !j.contains("vibratoDepth")) voice.vibratoDepth = 0.5f;
    if (notes) {
        PathScope scope(ctx, "notes");
        if (hasFrom || hasTo) return ctx.Fail("either \"notes\" or \"from\"/\"to\" in one voice, not both");
        if (!notes->is_array() || notes->empty()) return ctx.Fail("a non-empty array of notes");
        for (size_t i = 0; i < notes->size(); ++i) {
            PathScope item(ctx, i);
            SoundTone t;
            if (!ReadNoteEntry((*notes)[i], beat, t, ctx)) return false;
            voice.tones.push_back(t);
        }
        return true;
    }
    if (!hasFrom) {
        if (voice.wave != Wave::Noise) return ctx.Fail("a pitch: \"from\" (Hz) or \"notes\"");
        // Only noise can do without a pitch; this flag, not the tone's leftover default of 440 Hz,
        // says that none was given.
        voice.pitched = false;
    }
    if (!hasTo) tone.to = tone.from;
    voice.tones.push_back(tone);
    return true;
}

// Bounds the work before anything is rendered. Needs the final clip and tone lengths, so it must
// run after open ones are filled in.
bool WithinLimits(const SoundRecipe& recipe, bool hasLength, LoadContext& ctx) {
    const double rate = recipe.rate;
    // The limit counts samples, so the longest clip depends on the rate: 2,880,000 samples are 60
    // s at 48000 Hz but 360 s at 8000 Hz.
    const double samples = double(recipe.length) * rate;
    if (samples > double(kMaxSoundSamples)) {
        // Points the error at what set the length: the "length" key, or the voices it was derived
        // from.
        PathScope scope(ctx, hasLength ? "length" : "voices");
        return ctx.Fail(fmt::format("a clip of at most {} samples ({} s at {} Hz), not {:.0f}",
                                    kMaxSoundSamples, double(kMaxSoundSamples) / rate, recipe.rate, samples));
    }
    double toneSamples = 0;  // only what falls inside the clip is rendered
    for (auto& v : recipe.voices)
        for (auto& t : v.tones)
            toneSamples += std::max(0.0, std::min(double(t.length), double(recipe.length) - t.start)) * rate;
    if (toneSamples > double(kMaxToneSamples)) {
        PathScope scope(ctx, "voices");
        return ctx.Fail(
            fmt::format("tones of at most {} samples in all, not {:.0f}", kMaxToneSamples, toneSamples));
    }
    return true;
}

}  // namespace

// Expects a fresh SoundRecipe: voices are appended, and absent keys leave the defaults in place.
// After a failure, out may be partly filled.
bool ReadSoundRecipe(const nlohmann::json& doc, SoundRecipe& out, LoadContext& ctx) {
    if (!doc.is_object()) return ctx.Fail("a sound recipe: {\"voices\": [...], \"length\": seconds, ...}");
    bool hasLength = false;
    for (auto& [key, value] : doc.items()) {
        PathScope scope(ctx, key);
        bool ok = true;
        if (key == "length") {
            hasLength = true;
            ok = Number(value, out.length, 0.001f, kMaxLength, ctx);
        } else if (key == "rate") {
            if (!value.is_number_integer() || value.get<int>() < 8000 || value.get<int>() > 48000)
                return ctx.Fail("a sample rate, an integer from 8000 to 48000");
            out.rate = value.get<int>();
        } else if (key == "volume") {
            ok = Number(value, out.volume, 0, 4, ctx);
        } else if (key == "noise") {
            ok = Number(value, out.noise, 0, 1, ctx);
        } else if (key == "seed") {
            if (!value.is_number_unsigned()) return ctx.Fail("a seed, a whole number 0 or more");
            // Keeps the low 32 bits, so 4294967297 gives the same seed as 1.
            out.seed = uint32_t(value.get<uint64_t>());
        } else if (key == "voices") {
            if (!value.is_array()) return ctx.Fail("an array of voices");
            for (size_t i = 0; i < value.size() && ok; ++i) {
                PathScope item(ctx, i);
                out.voices.emplace_back();
                // Read in place; the reference stays valid because the list does not grow until
                // this voice is done.
                ok = ReadVoice(value[i], out.voices.back(), ctx);
            }
        } else {
            return ctx.Fail("length, rate, volume, noise, seed or voices");
        }
        if (!ok) return false;
    }
    if (out.voices.empty() && out.noise <= 0) return ctx.Fail("at least one voice, or some noise");
    // Tones without a length run to the end of the clip; the clip without one ends with its last tone.
    float end = 0;
    for (auto& v : out.voices)
        for (auto& t : v.tones)
            if (t.length >= 0) end = std::max(end, t.start + t.length);
    if (!hasLength) {
        // Happens with noise alone, or when the tones are all open-ended or end at 0.
        if (end <= 0) return ctx.Fail("a \"length\" in seconds (no voice has one)");
        // Note times multiplied by a long beat can pass the limit that applies to a written
        // length.
        out.length = std::min(end, kMaxLength);
    }
    for (auto& v : out.voices)
        for (auto& t : v.tones)
            if (t.length < 0) t.length = std::max(0.0f, out.length - t.start);
    return WithinLimits(out, hasLength, ctx);
}

// Returns null with error set when parsing or checking fails.
std::unique_ptr<Resource> LoadSoundFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    if (!DataFile::Parse(file, doc, error)) return nullptr;
    LoadContext ctx(file.string());
    SoundRecipe recipe;
    if (!ReadSoundRecipe(doc, recipe, ctx)) {
        error = ctx.Error();
        return nullptr;
    }
    std::vector<float> samples;
    RenderSound(recipe, samples);
    auto clip = std::make_unique<AudioClip>();
    // One channel: recipes render to mono. SetSamples limits values beyond -1 to 1.
    clip->SetSamples(recipe.rate, 1, samples);
    return clip;
}

}  // namespace platform
