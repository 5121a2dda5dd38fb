// Load time against the size of one file: a copy of a template with many behaviours, a material with many
// float properties. Both should grow linearly (compare the per-item time across sizes).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MaterialFile.h"

namespace {

class Marker : public platform::Behaviour {
  public:
    int value = 0;
};
class Tally : public platform::Behaviour {
  public:
    int value = 0;
};

std::filesystem::path Scratch() {
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-loadbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources");
    return dir;
}

std::string Behaviours(const char* type, size_t n) {
    std::string s = R"("behaviours": [)";
    for (size_t i = 0; i < n; ++i)
        s += (i ? "," : "") + std::string(R"({"type": ")") + type + R"(", "settings": {"value": )" +
             std::to_string(i) + "}}";
    return s + "]";
}

// A copy of a template of n behaviours, with n entries of a type the template does not have: the
// first adds one, the rest change it.
void CopyWithManyBehaviours(benchmark::State& state) {
    platform::TypeRegistry::Register<Marker>("Marker").Field("value", &Marker::value);
    platform::TypeRegistry::Register<Tally>("Tally").Field("value", &Tally::value);
    platform::Log::SetEcho(false);
    const auto n = size_t(state.range(0));
    auto dir = Scratch();
    std::ofstream(dir / "resources" / "Base.json")
        << R"({"name": "Base", )" << Behaviours("Marker", n) << "}";
    std::ofstream(dir / "resources" / "Copy.json")
        << R"({"template": "Base", )" << Behaviours("Tally", n) << "}";
    platform::EngineConfig config;
    config.assets = dir;
    platform::Engine engine(config);
    for (auto _ : state) {
        std::string error;
        platform::SceneObject* o =
            platform::DataFile::LoadTemplate(engine, dir / "resources" / "Copy.json", error);
        if (!o) state.SkipWithError(error.c_str());
        state.PauseTiming();
        engine.Destroy(o);
        engine.Step(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["per_behaviour"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
BENCHMARK(CopyWithManyBehaviours)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void MaterialWithManyFloats(benchmark::State& state) {
    const auto n = size_t(state.range(0));
    auto file = Scratch() / "Floats.mat";
    {
        std::ofstream out(file);
        out << R"({"shader": "Standard", "floats": {)";
        for (size_t i = 0; i < n; ++i)
            out << (i ? "," : "") << "\"_F" << i << "\": " << i;
        out << "}}";
    }
    for (auto _ : state) {
        std::string error;
        auto material = platform::LoadMaterialFile(file, error);
        if (!material) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(material);
    }
    state.counters["per_float"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(MaterialWithManyFloats)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
