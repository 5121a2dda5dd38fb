// The browser's mixer, without a browser: a feed stands in for the Web Audio device. Until the device
// runs, frames drop their sound but voices keep time; once it runs, every frame tops the queue up to
// its lead, and what the device takes is the clips' sound, in order, at the device's rate.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/webaudio/AudioFeed.h"
#include "platform/webaudio/WebAudioOutput.h"
#include "platform/webaudio/WebMixer.h"

namespace {

using platform::AudioClip;
using platform::AudioFeed;
using platform::VoiceState;
using platform::WebMixer;

constexpr int kRate = 1000;  // frames a second: a millisecond a frame keeps the sums plain
constexpr size_t kLead = 100;

// A mono clip whose samples are `at(i)`.
template <class At>
AudioClip Clip(int rate, size_t frames, At at) {
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = at(i);
    return AudioClip("clip", rate, 1, samples);
}

struct Fixture {
    std::shared_ptr<AudioFeed> feed = std::make_shared<AudioFeed>(kRate, 2, kLead);
    WebMixer mixer{feed};

    // What the device plays next: `frames` stereo frames.
    std::vector<float> Play(size_t frames) {
        std::vector<float> out(frames * 2);
        feed->queue.Pop(out.data(), frames);
        return out;
    }
};

TEST(WebMixer, BeforeTheFirstGestureFramesDropTheirSoundButVoicesEndOnTime) {
    Fixture f;
    AudioClip clip = Clip(kRate, 250, [](size_t) { return 0.5f; });
    auto voice = f.mixer.Start({.clip = &clip});
    ASSERT_NE(voice, 0u);
    for (int frame = 0; frame < 12; ++frame)
        f.mixer.Advance(0.02f);
    EXPECT_EQ(f.feed->queue.Frames(), 0u) << "nothing waits for a device that is not there";
    EXPECT_EQ(f.feed->dropped, 240u);
    EXPECT_EQ(f.mixer.State(voice), VoiceState::Playing);
    EXPECT_NEAR(f.mixer.Time(voice), 0.24f, 1e-4f);
    f.mixer.Advance(0.02f);
    EXPECT_EQ(f.mixer.State(voice), VoiceState::Stopped) << "a quarter-second clip is over at 0.26 s";

    // A tab away for minutes comes back to at most a second's worth of mixing.
    auto music = f.mixer.Start({.clip = &clip, .loop = true});
    f.mixer.Advance(300.0f);
    EXPECT_EQ(f.feed->dropped, 260u + size_t(WebMixer::kLongestStretch * kRate));
    EXPECT_EQ(f.mixer.State(music), VoiceState::Playing);
}

TEST(WebMixer, ARunningDeviceGetsTheClipInOrderAndTheQueueIsKeptAtItsLead) {
    Fixture f;
    f.feed->deviceRunning = true;
    // A ramp, so a frame mixed twice or skipped shows.
    AudioClip clip = Clip(kRate, 1000, [](size_t i) { return float(i) / 1000.0f; });
    f.mixer.Start({.clip = &clip, .volume = 0.5f});
    std::vector<float> heard;
    for (int frame = 0; frame < 10; ++frame) {
        f.mixer.Advance(1.0f / 60);
        EXPECT_EQ(f.feed->queue.Frames(), kLead) << frame;
        // The device takes blocks that do not match the frames.
        auto block = f.Play(frame % 2 ? 37 : 61);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    ASSERT_EQ(heard.size(), 2u * 490);
    for (size_t i = 0; i < 490; ++i) {
        ASSERT_NEAR(heard[2 * i], 0.5f * float(i) / 1000.0f, 1e-4f) << i;
        ASSERT_EQ(heard[2 * i], heard[2 * i + 1]) << "a mono clip plays on both sides";
    }
    EXPECT_EQ(f.feed->queue.Underruns(), 0u);
    EXPECT_EQ(f.feed->dropped, 0u);
}

TEST(WebMixer, TheDeviceStartsWithTheSoundOfNowNotWhatWasDropped) {
    Fixture f;
    AudioClip clip = Clip(kRate, 1000, [](size_t i) { return float(i) / 1000.0f; });
    f.mixer.Start({.clip = &clip});
    f.mixer.Advance(0.3f);
    f.feed->deviceRunning = true;  // the player's first tap
    f.mixer.Advance(0.016f);
    auto first = f.Play(1);
    EXPECT_NEAR(first[0], 0.3f, 1e-4f);
    // And when the browser suspends it again (a hidden tab), nothing stale is left for its return.
    f.feed->deviceRunning = false;
    f.mixer.Advance(0.1f);
    EXPECT_EQ(f.feed->queue.Frames(), 0u);
}

TEST(WebMixer, PitchVolumePauseAndLoopAtTheDevicesRate) {
    struct Case {
        const char* name;
        int clipRate;
        float pitch, volume, master;
        bool loop;
        std::vector<float> expected;  // the left channel of the first frames
    };
    // The clip: 0, 0.25, 0.5, 0.75.
    const Case cases[] = {
        {"as it is, then silence", kRate, 1, 1, 1, false, {0, 0.25f, 0.5f, 0.75f, 0, 0}},
        {"half the device's rate", kRate / 2, 1, 1, 1, false, {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f}},
        {"an octave up", kRate, 2, 1, 1, false, {0, 0.5f, 0, 0, 0, 0}},
        {"volume and master", kRate, 1, 0.5f, 0.5f, false, {0, 0.0625f, 0.125f, 0.1875f}},
        {"looped", kRate, 1, 1, 1, true, {0, 0.25f, 0.5f, 0.75f, 0, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.feed->deviceRunning = true;
        AudioClip clip = Clip(c.clipRate, 4, [](size_t i) { return float(i) * 0.25f; });
        f.mixer.SetMasterVolume(c.master);
        f.mixer.Start({.clip = &clip, .volume = c.volume, .pitch = c.pitch, .loop = c.loop});
        f.mixer.Advance(0.016f);
        auto heard = f.Play(c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(heard[2 * i], c.expected[i], 1e-4f) << i;
    }

    Fixture f;
    f.feed->deviceRunning = true;
    AudioClip clip = Clip(kRate, 1000, [](size_t) { return 0.5f; });
    auto voice = f.mixer.Start({.clip = &clip});
    f.mixer.SetPaused(voice, true);
    f.mixer.Advance(0.016f);
    EXPECT_EQ(f.Play(kLead), std::vector<float>(2 * kLead, 0.0f)) << "a paused voice is silent";
    EXPECT_EQ(f.mixer.State(voice), VoiceState::Paused);
    EXPECT_EQ(f.mixer.Time(voice), 0.0f) << "and holds its place";
}

TEST(WebAudioOutput, WithoutABrowserPlaysMutedThroughAMixerThatStillKeepsTime) {
    platform::WebAudioOutput output;
    EXPECT_FALSE(output.Open());
    EXPECT_TRUE(output.Muted());
    EXPECT_FALSE(output.Started());
    auto mixer = output.MakeMixer();
    ASSERT_NE(mixer, nullptr);
    AudioClip clip = Clip(kRate, 100, [](size_t) { return 0.5f; });
    auto voice = mixer->Start({.clip = &clip});
    EXPECT_EQ(mixer->State(voice), VoiceState::Playing);
    mixer->Advance(0.2f);
    EXPECT_EQ(mixer->State(voice), VoiceState::Stopped);
}

}  // namespace
