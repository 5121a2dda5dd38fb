/*
 * Loads sound recipes from the fixtures and judges the rendered samples by measurement instead of
 * against stored audio. Loudness is the root mean square over a range of samples and pitch is a
 * count of sign changes, so each time in seconds is first turned into a sample index with the
 * clip's rate. Two tests compare whole sample vectors exactly, between engines and between single
 * and folder loading. Recipes that must fail are judged by a null clip and by the text captured
 * from the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestEngine.h"

using namespace platform;

namespace {

// Covers the half-open range from `from` up to but not including `to`, which must lie within the
// samples. The sum is a double so that thousands of tiny squares do not lose precision, and an
// empty range gives 0 instead of dividing by zero. The samples 0.5 and -0.5 give sqrt(0.5 / 2) =
// 0.5.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.0f;
}

// Compares each sample with the one before it, starting at from + 1 so nothing before the range is
// read. Zero counts as positive: 0.1, 0, -0.1 is one change, and silence gives none. A plain tone
// changes sign twice a cycle, so its frequency is changes / seconds / 2.
int SignChanges(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

struct Rendered {
    const char* path;
    int rate;
    float length;
};

class Recipes : public ::testing::TestWithParam<Rendered> {};

TEST_P(Recipes, RenderToTheirLengthAndAreAudible) {
    audio_test::AudioEngine t;
    const Rendered& r = GetParam();
    AudioClip* clip = t.Clip(r.path);
    // An assertion, not an expectation: the lines below dereference the clip. The log is printed
    // because it holds the reason a load failed.
    ASSERT_NE(clip, nullptr) << t.AllLog();
    EXPECT_EQ(clip->SampleRate(), r.rate);
    EXPECT_EQ(clip->Channels(), 1);
    // The length is in seconds and need not be a whole number of frames: 0.25 s at 22050 Hz is
    // 5512.5, which lround takes to 5513.
    EXPECT_EQ(clip->FrameCount(), size_t(std::lround(r.length * float(r.rate))));
    // Rounding to whole frames moves the length a little: 5513 / 22050 is about 0.000023 s over
    // 0.25 s, well inside the tolerance.
    EXPECT_NEAR(clip->Length(), r.length, 1e-4f);
    const auto& s = clip->Samples();
    EXPECT_GT(Rms(s, 0, s.size()), 0.02f);
    // Asserting stops at the first sample out of range, where an expectation could report
    // thousands. A NaN fails too, since it compares false.
    for (float x : s)
        ASSERT_LE(std::abs(x), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Files, Recipes,
                         ::testing::Values(Rendered{"Sounds/Beep", 22050, 1},
                                           Rendered{"Sounds/Blip", 22050, 0.25f},
                                           Rendered{"Sounds/Swoop", 44100, 1},
                                           Rendered{"Sounds/Tune", 11025, 1.5f},  // ends with its last note
                                           Rendered{"Sounds/Rumble", 22050, 0.5f}));

TEST(SoundRecipe, ToneHasItsPitchAndSweepsMoveIt) {
    audio_test::AudioEngine t;
    const auto& beep = t.Clip("Sounds/Beep")->Samples();
    // The clip lasts one second, so the count is twice the frequency; the tolerance of 4 changes
    // allows 2 Hz.
    EXPECT_NEAR(SignChanges(beep, 0, beep.size()), 880, 4) << "440 Hz crosses zero twice a cycle";
    float peak = 0;
    for (float x : beep)
        peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, 0.8f, 0.01f);

    // 2000 Hz falling to 200 Hz exponentially: the geometric middle (632 Hz) is reached half way.
    const auto& swoop = t.Clip("Sounds/Swoop")->Samples();
    // The clip is one second at 44100 Hz, so a tenth is 4410 samples and exactly 0.1 s. One sign
    // change in such a window is worth 5 Hz.
    size_t n = swoop.size(), tenth = n / 10;
    float early = SignChanges(swoop, 0, tenth) / 0.1f / 2, late = SignChanges(swoop, n - tenth, n) / 0.1f / 2;
    float middle = SignChanges(swoop, n / 2 - tenth / 2, n / 2 + tenth / 2) / 0.1f / 2;
    // A window's average pitch is compared with the pitch at its centre. The first tenth is
    // centred 5% into the sweep, 2000 * 0.1^0.05, about 1782 Hz; the last is centred 5% before the
    // end, about 224 Hz.
    EXPECT_NEAR(early, 2000 * std::pow(0.1f, 0.05f), 60);
    EXPECT_NEAR(middle, 632, 30);
    EXPECT_NEAR(late, 200 * std::pow(10.0f, 0.05f), 15);
}

TEST(SoundRecipe, EnvelopeAndNotesShapeTheSound) {
    audio_test::AudioEngine t;
    // A blip decays to nothing 0.21 s in; only the fading noise remains.
    const auto& blip = t.Clip("Sounds/Blip")->Samples();
    // Skips the first 110 samples, so the onset does not weigh on the loudness. The 200 samples
    // measured last about 9 ms.
    size_t at = [](float s) { return size_t(s * 22050); }(0.005f);
    EXPECT_GT(Rms(blip, at, at + 200), 0.2f);
    EXPECT_LT(Rms(blip, size_t(0.22f * 22050), blip.size()), 0.03f);

    // Notes sound where they are placed and nowhere else: a rest from 0.25 s to 0.5 s.
    const auto& tune = t.Clip("Sounds/Tune")->Samples();
    // Turns seconds into an index at this clip's 11025 Hz, dropping the fraction. The ranges below
    // keep at least 10 ms away from the edges of the rest.
    auto at11k = [](float s) { return size_t(s * 11025); };
    EXPECT_GT(Rms(tune, at11k(0.05f), at11k(0.2f)), 0.1f);
    // Exactly zero, with no tolerance: a rest must hold no trace of the notes around it.
    EXPECT_EQ(Rms(tune, at11k(0.26f), at11k(0.49f)), 0.0f);
    EXPECT_GT(Rms(tune, at11k(0.55f), at11k(0.7f)), 0.1f);
    // C5 sounds higher than A4.
    EXPECT_GT(SignChanges(tune, at11k(0.5f), at11k(0.75f)), SignChanges(tune, at11k(0.0f), at11k(0.25f)));
    // In a quarter of a second 440 Hz makes 220 sign changes, and 220 / 0.25 / 2 is 440 again. The
    // tolerance of 10 Hz is 5 changes.
    EXPECT_NEAR(SignChanges(tune, at11k(0.0f), at11k(0.25f)) / 0.25f / 2, 440, 10);
}

TEST(SoundRecipe, RendersTheSameEveryTime) {
    std::vector<float> first;
    {
        audio_test::AudioEngine t;
        // Copies the samples, because the comparison comes after this engine has ended.
        first = t.Clip("Sounds/Rumble")->Samples();
    }
    audio_test::AudioEngine t;
    // Floats are compared exactly, so a random source that differs from run to run would fail
    // here.
    EXPECT_EQ(t.Clip("Sounds/Rumble")->Samples(), first);
}

// A folder of recipes renders on several threads: each clip the same as loaded on its own, and the
// clips, failures and error lines in name order.
TEST(SoundRecipe, AFolderLoadsAsOneFileAtATimeWould) {
    std::vector<std::pair<std::string, std::vector<float>>> alone;
    // The names are in alphabetical order because the folder's clips are matched to them by index
    // below. Each is loaded in an engine of its own.
    for (const char* name : {"Beep", "Blip", "Rumble", "Swoop", "Tune"}) {
        audio_test::AudioEngine t;
        alone.emplace_back(name, t.Clip((std::string("Sounds/") + name).c_str())->Samples());
    }
    audio_test::AudioEngine t;
    std::vector<AudioClip*> clips = Resources::Get().LoadAll<AudioClip>("Sounds");
    // Must stop the test on a mismatch, or alone[i] could be read past its end.
    ASSERT_EQ(clips.size(), alone.size()) << t.AllLog();
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i]->Name(), alone[i].first);
        EXPECT_EQ(clips[i]->Path(), "Sounds/" + alone[i].first);
        EXPECT_EQ(clips[i]->Samples(), alone[i].second) << alone[i].first;
        EXPECT_EQ(t.Clip(("Sounds/" + alone[i].first).c_str()), clips[i]) << "kept, not loaded again";
    }

    EXPECT_TRUE(Resources::Get().LoadAll<AudioClip>("Sounds/Bad").empty());
    // One failure for each of the thirteen rows in the BadRecipes table below; a new bad fixture
    // in the folder changes this number.
    EXPECT_EQ(Resources::Get().FailedCount(), 13u);
    std::vector<size_t> at;
    std::string log = t.AllLog();
    for (const char* name : {"Empty", "Key", "Length", "LongClip", "NoDuration", "Syntax", "Wave"})
        at.push_back(log.find(std::string("Bad/") + name + ".sound: "));
    for (size_t i = 0; i < at.size(); ++i) {
        // Needed beside the order check: npos is the largest size_t, so a missing last name would
        // still pass as coming later.
        EXPECT_NE(at[i], std::string::npos) << log;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << "errors in name order";
        }
    }
}

// `path` is the text expected straight after the file name, for a syntax error the parser's
// complaint instead of a place in the JSON. `expectation` may stand anywhere in the log.
struct BadRecipe {
    const char* file;
    const char* path;
    const char* expectation;
};

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, FailWithFilePathAndExpectation) {
    audio_test::AudioEngine t;
    const BadRecipe& c = GetParam();
    EXPECT_EQ(t.Clip((std::string("Sounds/Bad/") + c.file).c_str()), nullptr);
    std::string log = t.AllLog();
    EXPECT_NE(log.find(std::string(c.file) + ".sound: " + c.path), std::string::npos) << log;
    EXPECT_NE(log.find(c.expectation), std::string::npos) << log;
}

// The clip limit counts samples, so the seconds depend on the rate: 60 * 48000 and 360 * 8000 are
// both 2880000. The lambda names each test after its file, so file names must be unique and hold
// only characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRecipes,
    ::testing::Values(
        BadRecipe{"Syntax", "not valid JSON", "parse error"},
        BadRecipe{"Wave", "/voices/1/wave: ", "expected one of \"sine\", \"square\""},
        BadRecipe{"NoPitch", "/voices/0: ", "expected a pitch"},
        BadRecipe{"Length", "/length: ", "expected a number from 0.001 to 600"},
        BadRecipe{"NoLength", "/: ", "expected a \"length\""},
        BadRecipe{"Rate", "/rate: ", "expected a sample rate"},
        BadRecipe{"Note", "/voices/0/notes/1/n: ", "expected a note name"},
        BadRecipe{"Key", "/voices/0/atack: ", "expected wave, from, to"},
        BadRecipe{"Empty", "/: ", "expected at least one voice"},
        BadRecipe{"NoDuration", "/voices/0/notes/0: ", "expected a duration"},
        BadRecipe{"LongClip", "/length: ", "expected a clip of at most 2880000 samples (60 s at 48000 Hz)"},
        BadRecipe{"LongNotes", "/voices: ", "expected a clip of at most 2880000 samples (360 s at 8000 Hz)"},
        BadRecipe{"ManyTones", "/voices: ", "expected tones of at most 11520000 samples in all"}),
    [](const auto& info) { return std::string(info.param.file); });

}  // namespace
