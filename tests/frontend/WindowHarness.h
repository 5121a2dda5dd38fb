// What the window tests share: a display, an engine over the front end's fixture assets, a window
// loop with drawing of the test's own, and the drawn pixels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "platform/core/Engine.h"
#include "platform/frontend/WindowLoop.h"

namespace frontend_test {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
    int Difference(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// RGBA rows, bottom row first, so (x, y) reads like the engine's screen positions.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Pixel At(int x, int y) const;
    // From a PNG file (rows top first in the file).
    static Image Load(const std::filesystem::path& file);
    // Pixels of the box that differ from `background` by more than `tolerance`.
    int CountDifferent(int x0, int y0, int x1, int y1, Pixel background, int tolerance = 24) const;
    // Lowest and highest rows in column range [x0, x1) holding a pixel unlike `background`; -1 if none.
    std::pair<int, int> RowsDifferent(int x0, int x1, Pixel background, int tolerance = 24) const;
};

std::filesystem::path FixtureAssets();
std::filesystem::path TempFolder(const std::string& name);

// Skips the test when no display could be started.
#define REQUIRE_DISPLAY()                                                     \
    do {                                                                      \
        if (!::frontend_test::XvfbDisplay::Shared().Ready())                  \
            GTEST_SKIP() << "no X display for window tests: "                 \
                         << ::frontend_test::XvfbDisplay::Shared().Problem(); \
    } while (0)

class WindowHarness {
  public:
    explicit WindowHarness(int width = 320, int height = 240);
    ~WindowHarness();

    platform::WindowOptions options;
    platform::Engine& GetEngine() { return *engine_; }

    // Opens the window; fails the test with the reason when it cannot.
    ::testing::AssertionResult Open();
    // One frame drawn by `draw` (instead of the engine's models), then the pixels.
    Image Frame(const std::function<void(platform::Graphics&, const platform::WindowMetrics&)>& draw);
    // One frame of the engine's models, then the pixels.
    Image Frame();
    platform::WindowLoop& Loop() { return *loop_; }

  private:
    void Keep();
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::WindowLoop> loop_;
    Image captured_;
    int kept_ = 0;
};

}  // namespace frontend_test
