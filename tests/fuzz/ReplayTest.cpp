// Every kept input of the fuzz targets, run through its harness in the ordinary suite: the seeds, and
// the inputs that once crashed or hung a parser (under the sanitizer build, a report is a failure).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/Harnesses.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Replay(const fuzz::Target& target, const char* kind) {
    auto dir = std::filesystem::path(SPRINTWAY_SOURCE_DIR) / "fuzz" / kind / std::string(target.name);
    if (!std::filesystem::is_directory(dir)) return 0;
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        std::vector<uint8_t> bytes = ReadAll(entry.path());
        target.run(bytes.data(), bytes.size());
        ++count;
    }
    return count;
}

}  // namespace

TEST(FuzzReplay, SeedsAndKeptInputsRunCleanThroughEveryHarness) {
    int seeds = 0;
    for (const fuzz::Target& target : fuzz::Targets()) {
        SCOPED_TRACE(std::string(target.name));
        target.run(nullptr, 0);  // the empty input
        seeds += Replay(target, "seeds");
        Replay(target, "regressions");
    }
    EXPECT_GT(seeds, 0) << "the seed folders were found";
}
