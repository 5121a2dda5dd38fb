// Cost of sound in the game: rendering a recipe for a 10 s music loop (done once, when the clip
// loads), the start-up preload, and the sound pool's handlers: playing and stopping many, and a frame
// with many in play.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/Register.h"
#include "game/audio/AudioController.h"
#include "platform/audio/Register.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"

namespace {

using Qesk::AudioController;

// 10 s at 120 beats a minute: a square lead, a triangle bass and a noise hat, one note a beat each.
nlohmann::json TenSecondLoop(int rate) {
    const char* lead[] = {"E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5"};
    const char* bass[] = {"A2", "A3", "F2", "F3", "C3", "C4", "G2", "G3"};
    nlohmann::json leadNotes = nlohmann::json::array(), bassNotes = nlohmann::json::array(),
                   hatNotes = nlohmann::json::array();
    for (int beat = 0; beat < 20; ++beat) {
        leadNotes.push_back({{"n", lead[beat % 8]}, {"t", beat}, {"d", 1}});
        bassNotes.push_back({{"n", bass[beat % 8]}, {"t", beat}, {"d", 1}});
        hatNotes.push_back({{"f", 6000}, {"t", beat + 0.5}, {"d", 0.3}});
    }
    return {{"length", 10},
            {"rate", rate},
            {"voices",
             {{{"wave", "square"}, {"duty", 0.25}, {"volume", 0.2}, {"beat", 0.5}, {"notes", leadNotes}},
              {{"wave", "triangle"}, {"volume", 0.4}, {"beat", 0.5}, {"notes", bassNotes}},
              {{"wave", "noise"}, {"volume", 0.1}, {"beat", 0.5}, {"decay", 0.05}, {"notes", hatNotes}}}}};
}

void RenderTenSecondLoop(benchmark::State& state) {
    const int rate = int(state.range(0));
    platform::SoundRecipe recipe;
    platform::LoadContext ctx("bench");
    if (!platform::ReadSoundRecipe(TenSecondLoop(rate), recipe, ctx)) {
        state.SkipWithError("recipe did not read");
        return;
    }
    std::vector<float> samples;
    for (auto _ : state) {
        platform::RenderSound(recipe, samples);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["samples"] = double(samples.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(samples.size()));
}
BENCHMARK(RenderTenSecondLoop)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);

// The shipped music loop, read and rendered from its file as the resource cache does it.
void LoadMusicLoopFile(benchmark::State& state) {
    platform::RegisterAudioTypes();
    const std::string file = std::string(SPRINTWAY_ASSETS_DIR) + "/resources/Sounds/music_run_loop.sound";
    for (auto _ : state) {
        std::string error;
        auto clip = platform::LoadSoundFile(file, error);
        if (!clip) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(clip.get());
    }
}
BENCHMARK(LoadMusicLoopFile)->Unit(benchmark::kMillisecond);

struct Game {
    Game() : engine((Init(), Config())) { engine.Start("Sandbox"); }
    static void Init() {
        platform::Log::SetEcho(false);
        platform::RegisterAudioTypes();
        RegisterGame();
    }
    static platform::EngineConfig Config() {
        platform::EngineConfig config;
        config.assets = SPRINTWAY_ASSETS_DIR;
        return config;
    }
    platform::Engine engine;
};

// A program's start: the first scene, then the pool's preload of every shipped clip.
void StartupWithPreload(benchmark::State& state) {
    size_t clips = 0;
    for (auto _ : state) {
        Game game;
        clips = AudioController::list_srcClips.size();
    }
    state.counters["clips"] = double(clips);
}
BENCHMARK(StartupWithPreload)->Unit(benchmark::kMillisecond);

const char* kClips[] = {"coin_pickup", "hit_obstacle", "slide_whoosh_1", "shield_up", "button_click"};

// Per round: N handlers made, started on their frame, stopped by name, freed on the next frame.
void PlayAndStopHandlers(benchmark::State& state) {
    Game game;
    const int n = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            AudioController::Play(kClips[i % 5])->Loop(true);
        game.engine.Step(1.0f / 60);
        int stopped = 0;
        for (const char* clip : kClips)
            stopped += AudioController::StopSound(clip);
        game.engine.Step(1.0f / 60);
        if (stopped != n) state.SkipWithError("not every handler was stopped");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(PlayAndStopHandlers)->Arg(16)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The same, stopped all at once.
void PlayAndReleaseHandlers(benchmark::State& state) {
    Game game;
    const int n = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            AudioController::Play(kClips[i % 5])->Group(Qesk::StreamGroup(i % 3))->Loop(true);
        game.engine.Step(1.0f / 60);
        AudioController::Release(false);
        game.engine.Step(1.0f / 60);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(PlayAndReleaseHandlers)->Arg(16)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// A frame with N sounds in play, half of them waiting for their clip's end.
void FrameWithHandlersInPlay(benchmark::State& state) {
    Game game;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i)
        AudioController::Play("music_run_loop")->Loop(i % 2 == 0);
    game.engine.Step(1.0f / 60);
    int frames = 0;
    for (auto _ : state) {
        game.engine.Step(1.0f / 600);  // short frames keep the 9.6 s clip in play throughout
        if (++frames == 5000) {
            state.PauseTiming();
            AudioController::Release(false);
            game.engine.Step(1.0f / 60);
            for (int i = 0; i < n; ++i)
                AudioController::Play("music_run_loop")->Loop(i % 2 == 0);
            game.engine.Step(1.0f / 60);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["inPlay"] = double(AudioController::list_CurClips.size());
}
BENCHMARK(FrameWithHandlersInPlay)->Arg(16)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
