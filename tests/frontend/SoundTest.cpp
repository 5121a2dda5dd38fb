// The device-backed mixer: what it mixes (checked sample by sample without a device), and opening the
// sound device through the window loop, muted when there is none.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WindowHarness.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullMixer.h"
#include "platform/frontend/SdlMixer.h"

namespace frontend_test {
namespace {

using platform::AudioClip;
using platform::SdlMixer;
using platform::VoiceState;

// Clips keep 16-bit samples: a float comes back within a step of it.
constexpr float kPcmStep = 1.0f / 32767;

// Mono, 10 frames a second, 1 s: values 0.1 .. 1.0.
AudioClip Ramp() {
    std::vector<float> samples;
    for (int i = 1; i <= 10; ++i)
        samples.push_back(float(i) / 10);
    return AudioClip("ramp", 10, 1, samples);
}

std::vector<float> Mix(SdlMixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2, -9);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(SdlMixerTest, MixesVoicesWithVolumePitchAndLoops) {
    AudioClip clip = Ramp();
    SdlMixer mixer(10, 2);
    auto voice = mixer.Start({&clip, 0.5f});
    ASSERT_NE(voice, 0u);
    auto out = Mix(mixer, 4);
    EXPECT_NEAR(out[0], 0.05f, kPcmStep);
    EXPECT_NEAR(out[1], 0.05f, kPcmStep) << "mono plays on both channels";
    EXPECT_NEAR(out[6], 0.2f, kPcmStep);
    EXPECT_NEAR(mixer.Time(voice), 0.4f, 1e-6f);

    // Twice the pitch skips every other sample; a second voice adds to the first.
    auto fast = mixer.Start({&clip, 1, 2});
    out = Mix(mixer, 2);
    EXPECT_NEAR(out[0], 0.25f + 0.1f, kPcmStep);
    EXPECT_NEAR(out[2], 0.3f + 0.3f, kPcmStep);
    EXPECT_EQ(mixer.VoiceCount(), 2u);

    // Paused voices keep their place; the master volume scales everything.
    mixer.SetPaused(voice, true);
    mixer.SetMasterVolume(0.5f);
    out = Mix(mixer, 1);
    EXPECT_NEAR(out[0], 0.25f, kPcmStep);
    EXPECT_EQ(mixer.State(voice), VoiceState::Paused);
    EXPECT_NEAR(mixer.Time(voice), 0.6f, 1e-6f);

    // A voice that ran out is silent at once, and stopped from the next frame's Advance.
    Mix(mixer, 4);
    EXPECT_EQ(mixer.State(fast), VoiceState::Playing);
    mixer.Advance(0.1f);
    EXPECT_EQ(mixer.State(fast), VoiceState::Stopped);
    EXPECT_EQ(mixer.Time(fast), 0);
    EXPECT_EQ(mixer.State(voice), VoiceState::Paused);
}

TEST(SdlMixerTest, LoopsWrapAndStopsAreImmediate) {
    AudioClip clip = Ramp();
    SdlMixer mixer(10, 2);
    auto loop = mixer.Start({&clip, 1, 1, true, false, {}, 0.8f});
    auto out = Mix(mixer, 4);
    EXPECT_NEAR(out[0], 0.9f, kPcmStep);
    EXPECT_NEAR(out[2], 1.0f, kPcmStep);
    EXPECT_NEAR(out[4], 0.1f, kPcmStep) << "wrapped to the start";
    mixer.Advance(0.4f);
    EXPECT_EQ(mixer.State(loop), VoiceState::Playing);
    mixer.Stop(loop);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    out = Mix(mixer, 2);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    EXPECT_EQ(mixer.Start({nullptr}), 0u);
    AudioClip empty("empty", 10, 1, {});
    EXPECT_EQ(mixer.Start({&empty}), 0u);
}

TEST(SdlMixerTest, AVoiceOutlivesItsClip) {
    SdlMixer mixer(10, 1);
    platform::VoiceId voice;
    {
        AudioClip clip = Ramp();
        voice = mixer.Start({&clip});
    }
    std::vector<float> out(3);
    mixer.Mix(out.data(), 3);
    EXPECT_NEAR(out[2], 0.3f, kPcmStep);
    EXPECT_EQ(mixer.State(voice), VoiceState::Playing);
}

class SoundDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { REQUIRE_DISPLAY(); }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SoundDeviceTest, TheWindowPlaysThroughTheDeviceOrStaysMuted) {
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowHarness window;
        window.options.audio = true;
        ASSERT_TRUE(window.Open());
        EXPECT_TRUE(window.Loop().HasSound());
        auto& audio = window.GetEngine().System<platform::AudioSystem>();
        EXPECT_NE(dynamic_cast<SdlMixer*>(&audio.Mixer()), nullptr);
        window.Loop().Close();
        EXPECT_NE(dynamic_cast<platform::NullMixer*>(&audio.Mixer()), nullptr) << "silent again once closed";
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    WindowHarness window;
    window.options.audio = true;
    ASSERT_TRUE(window.Open()) << "no sound is no reason not to play";
    EXPECT_FALSE(window.Loop().HasSound());
    EXPECT_NE(dynamic_cast<platform::NullMixer*>(&window.GetEngine().System<platform::AudioSystem>().Mixer()),
              nullptr);
    window.Frame();
}

}  // namespace
}  // namespace frontend_test
