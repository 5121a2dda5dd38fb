// The voices both sound-device mixers keep: the output's rate and channels come with each mix, since
// the desktop's device may open at another rate than the one asked for, with voices already playing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceMix.h"

namespace {

using platform::AudioClip;
using platform::VoiceMix;
using platform::VoiceState;

constexpr float kPcmStep = 1.0f / 32767;
constexpr float kCanary = -9;

// Mono, 10 frames a second, 1 s: values 0.1 .. 1.0.
AudioClip Ramp() {
    std::vector<float> samples;
    for (int i = 1; i <= 10; ++i)
        samples.push_back(float(i) / 10);
    return AudioClip("ramp", 10, 1, samples);
}

TEST(VoiceMixTest, AVoiceKeepsItsPlaceWhenTheOutputChanges) {
    AudioClip clip = Ramp();
    VoiceMix mix;
    auto voice = mix.Start({&clip});

    // Stereo at the clip's rate: one clip frame an output frame, the mono sample on both sides.
    std::vector<float> stereo(4, kCanary);
    mix.Mix(stereo.data(), 2, 10, 2);
    std::vector<float> want = {0.1f, 0.1f, 0.2f, 0.2f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(stereo[i], want[i], kPcmStep) << i;
    EXPECT_NEAR(mix.Time(voice), 0.2f, 1e-6f);

    // Mono at twice the rate: half a clip frame an output frame, from where the voice was.
    std::vector<float> mono(4, kCanary);
    mix.Mix(mono.data(), 3, 20, 1);
    want = {0.3f, 0.35f, 0.4f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(mono[i], want[i], kPcmStep) << i;
    EXPECT_EQ(mono[3], kCanary) << "wrote past three mono frames";
    EXPECT_NEAR(mix.Time(voice), 0.35f, 1e-6f);
}

TEST(VoiceMixTest, AnOutputWithoutRateOrChannelsIsSafe) {
    struct Case {
        int rate, channels;
    };
    for (Case c : {Case{0, 2}, Case{-44100, 1}, Case{10, 0}, Case{10, -2}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", channels " << c.channels);
        AudioClip clip = Ramp();
        VoiceMix mix;
        auto voice = mix.Start({&clip, 1, 1, true});
        const size_t samples = size_t(std::max(0, c.channels)) * 4;
        std::vector<float> out(samples + 1, kCanary);
        mix.Mix(out.data(), 4, c.rate, c.channels);
        mix.Mix(out.data(), 4, c.rate, c.channels);
        for (size_t i = 0; i < samples; ++i)
            EXPECT_TRUE(std::isfinite(out[i])) << i;
        EXPECT_EQ(out[samples], kCanary);
        // A looping voice plays on, somewhere in its clip.
        EXPECT_EQ(mix.State(voice), VoiceState::Playing);
        EXPECT_GE(mix.Time(voice), 0.0f);
        EXPECT_LE(mix.Time(voice), clip.Length());
    }
}

}  // namespace
