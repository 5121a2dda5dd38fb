// Cost of the page's sound on the frame: topping the device's queue up after a frame with a number of
// voices in play (the music and the effects of a busy moment), at the output's rate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/webaudio/AudioFeed.h"
#include "platform/webaudio/WebAudioOutput.h"
#include "platform/webaudio/WebMixer.h"

namespace {

void WebMixerFrame(benchmark::State& state) {
    const int rate = platform::WebAudioOutput::kRate;
    const size_t frame = size_t(rate / 60);
    auto feed = std::make_shared<platform::AudioFeed>(rate, 2, platform::WebAudioOutput::LeadFrames(rate));
    feed->deviceRunning = true;
    platform::WebMixer mixer(feed);
    std::vector<float> samples(size_t(rate) * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(double(i) * 0.05));
    platform::AudioClip clip("bench", 22050, 1, samples);
    for (int v = 0; v < state.range(0); ++v)
        mixer.Start({.clip = &clip, .volume = 0.3f, .pitch = 1.0f + 0.05f * float(v), .loop = true});
    mixer.Advance(0);
    std::vector<float> out(frame * 2);
    for (auto _ : state) {
        // The device plays a frame's worth; the frame mixes it again.
        feed->queue.Pop(out.data(), frame);
        mixer.Advance(1.0f / 60);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(frame));
}
BENCHMARK(WebMixerFrame)->Arg(1)->Arg(8)->Arg(16);

}  // namespace
