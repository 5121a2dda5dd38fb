// Web Audio for WebAudioOutput. The context is made on the first pointerdown, touchend or keydown
// (resumed on a later one if the browser suspended it); a ScriptProcessorNode runs on this same
// thread between frames and takes the frames the last frame queued. `Module.sprintwayAudio` shows
// the context's state and how much it played, for the page and its tests.
#include <emscripten.h>

#include <vector>

#include "platform/webaudio/WebAudioHost.h"

namespace platform::webaudio_host {
namespace {

std::shared_ptr<AudioFeed>& Current() {
    static std::shared_ptr<AudioFeed> feed;
    return feed;
}

std::vector<float>& PullBuffer() {
    static std::vector<float> buffer;
    return buffer;
}

// clang-format off
EM_JS(int, sprintway_audio_open, (int rate, int channels, int blockFrames), {
    const Context = typeof globalThis.AudioContext === "function" ? globalThis.AudioContext :
                    globalThis.webkitAudioContext;
    if (typeof Context !== "function" || typeof globalThis.addEventListener !== "function") return 0;
    const audio = Module["sprintwayAudio"] = {state: "waiting", played: 0, context: null};
    const gestures = ["pointerdown", "touchend", "keydown"];
    const start = () => {
        try {
            if (!audio.context) {
                let context;
                try {
                    context = new Context({sampleRate: rate, latencyHint: "interactive"});
                } catch (unsupported) {
                    context = new Context();
                }
                const node = context.createScriptProcessor(blockFrames, 0, channels);
                node.onaudioprocess = (event) => {
                    const out = event.outputBuffer;
                    const frames = out.length;
                    const at = _sprintway_audio_pull(frames) >> 2;
                    for (let c = 0; c < out.numberOfChannels; ++c) {
                        const data = out.getChannelData(c);
                        const from = at + Math.min(c, channels - 1);
                        for (let i = 0; i < frames; ++i) data[i] = HEAPF32[from + i * channels];
                    }
                    audio.played += frames;
                };
                node.connect(context.destination);
                context.onstatechange = () => {
                    audio.state = context.state;
                    _sprintway_audio_running(context.state === "running" ? 1 : 0);
                    if (context.state === "running")
                        for (const type of gestures) removeEventListener(type, start, true);
                };
                audio.context = context;
                audio.node = node;
                _sprintway_audio_rate(context.sampleRate);
                audio.state = context.state;
                if (context.state === "running") context.onstatechange();
            }
            if (audio.context.state === "suspended") audio.context.resume().catch(() => {});
        } catch (error) {
            console.warn("Web Audio would not start: " + error);
        }
    };
    for (const type of gestures) addEventListener(type, start, {capture: true, passive: true});
    audio.close = () => {
        for (const type of gestures) removeEventListener(type, start, true);
        if (audio.node) audio.node.disconnect();
        if (audio.context) audio.context.close().catch(() => {});
        audio.state = "closed";
    };
    return 1;
});

EM_JS(void, sprintway_audio_close, (), {
    const audio = Module["sprintwayAudio"];
    if (audio && audio.close) audio.close();
});
// clang-format on

}  // namespace

bool Open(int rate, int channels, int blockFrames) {
    return sprintway_audio_open(rate, channels, blockFrames) != 0;
}

void Close() {
    sprintway_audio_close();
}

void SetCurrent(std::shared_ptr<AudioFeed> feed) {
    Current() = std::move(feed);
}

}  // namespace platform::webaudio_host

extern "C" {
// The device's next `frames` frames, interleaved: what the frames queued, then silence.
EMSCRIPTEN_KEEPALIVE float* sprintway_audio_pull(int frames) {
    using namespace platform::webaudio_host;
    auto& feed = Current();
    const int channels = feed ? feed->queue.Channels() : 1;
    auto& buffer = PullBuffer();
    const size_t count = frames > 0 ? size_t(frames) : 0;
    buffer.resize(count * size_t(channels));
    if (feed) {
        feed->queue.Pop(buffer.data(), count);
    } else {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    }
    return buffer.data();
}

EMSCRIPTEN_KEEPALIVE void sprintway_audio_running(int running) {
    if (auto& feed = platform::webaudio_host::Current()) feed->deviceRunning = running != 0;
}

EMSCRIPTEN_KEEPALIVE void sprintway_audio_rate(int rate) {
    if (auto& feed = platform::webaudio_host::Current(); feed && rate > 0) feed->rate = rate;
}
}
