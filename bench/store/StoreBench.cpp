// What a frame pays for stored values: the end-of-frame flush by number of changed keys (0: nothing
// changed), an explicit save, and reads and writes in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace {

class TempFile {
  public:
    TempFile() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() /
               ("sprintway-store-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path Path() const { return dir_ / "stored-values.db"; }

  private:
    std::filesystem::path dir_;
};

// A store the size of a played game's: a few hundred keys.
std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("TaskCountPlay_" + std::to_string(i));
    return keys;
}

// The writes are timed too: pausing the clock would cost more than they do (see BM_SetIntWithFile).
void BM_FlushIfChanged(benchmark::State& state) {
    TempFile file;
    platform::Store store(file.Path());
    auto keys = Keys(300);
    for (auto& key : keys)
        store.SetInt(key, 0);
    store.FlushIfChanged();
    const int changed = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < changed; ++i)
            store.SetInt(keys[size_t(i)], round);
        store.FlushIfChanged();
    }
    state.SetLabel(std::to_string(changed) + " changed keys");
}
BENCHMARK(BM_FlushIfChanged)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

void BM_Save(benchmark::State& state) {
    TempFile file;
    platform::Store store(file.Path());
    int round = 0;
    for (auto _ : state) {
        store.SetInt("money", ++round);
        store.Save();
    }
}
BENCHMARK(BM_Save);

void BM_GetInt(benchmark::State& state) {
    platform::Store store;
    auto keys = Keys(300);
    for (auto& key : keys)
        store.SetInt(key, 1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    platform::Store store;
    auto keys = Keys(300);
    for (auto& key : keys)
        store.SetInt(key, 1);
    size_t i = 0;
    int value = 0;
    for (auto _ : state) {
        store.SetInt(keys[i], ++value);
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_SetInt);

// The same write on a store with a file, which also marks the key for the next flush.
void BM_SetIntWithFile(benchmark::State& state) {
    TempFile file;
    platform::Store store(file.Path());
    auto keys = Keys(300);
    for (auto& key : keys)
        store.SetInt(key, 1);
    size_t i = 0;
    int value = 0;
    for (auto _ : state) {
        store.SetInt(keys[i], ++value);
        i = (i + 1) % keys.size();
    }
    store.DeleteAll();
}
BENCHMARK(BM_SetIntWithFile);

}  // namespace

BENCHMARK_MAIN();
