// The game's own sounds through the page's mixer, the real engine and the real recipes: until the
// player's first gesture starts the browser's audio, frames drop their sound and nothing waits;
// after it, what the game plays reaches the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/webaudio/AudioFeed.h"
#include "platform/webaudio/WebAudioOutput.h"
#include "platform/webaudio/WebMixer.h"
#include "tests/game/GameHarness.h"

using testing_support::GameHarness;

namespace {

// The device's side: between frames it plays a frame's worth of what is queued.
struct Device {
    platform::AudioFeed& feed;
    float loudest = 0;

    void Play() {
        std::vector<float> out(size_t(feed.rate / 60) * size_t(feed.queue.Channels()));
        feed.queue.Pop(out.data(), size_t(feed.rate / 60));
        for (float s : out)
            loudest = std::max(loudest, std::fabs(s));
    }
    void Frames(GameHarness& game, int n) {
        for (int i = 0; i < n; ++i) {
            Play();
            game.Step();
        }
    }
};

TEST(WebSound, TheShopsClicksReachTheDeviceOnlyOnceTheFirstGestureHasStartedIt) {
    GameHarness game;
    const int rate = platform::WebAudioOutput::kRate;
    auto feed = std::make_shared<platform::AudioFeed>(rate, 2, platform::WebAudioOutput::LeadFrames(rate));
    game.engine.System<platform::AudioSystem>().SetMixer(std::make_unique<platform::WebMixer>(feed));
    ASSERT_TRUE(game.LoadToShop());

    auto& audio = game.engine.System<platform::AudioSystem>();
    game.Click("ButtonNext_players");
    game.Step();
    ASSERT_GT(audio.Mixer().VoiceCount(), 0u) << "the arrow's click plays";
    EXPECT_EQ(feed->queue.Frames(), 0u) << "no device yet: the click is not kept for later";
    EXPECT_GT(feed->dropped, 0u);
    game.StepSeconds(2);
    EXPECT_EQ(audio.Mixer().VoiceCount(), 0u) << "the unheard click ended when it would have";

    feed->deviceRunning = true;
    Device device{*feed};
    // Its first block may come before the first frame has mixed anything; after that it never waits.
    device.Frames(game, 1);
    const uint64_t atStart = feed->queue.Underruns();
    device.Frames(game, 30);
    EXPECT_EQ(feed->queue.Frames(), feed->leadFrames) << "kept topped up";
    EXPECT_EQ(feed->queue.Underruns(), atStart);
    EXPECT_LT(device.loudest, 1e-4f) << "nothing sounds in the shop between clicks";
    game.Click("ButtonPrev_players");
    device.Frames(game, 30);
    EXPECT_GT(device.loudest, 0.01f) << "the click after the first gesture is heard";
}

}  // namespace
