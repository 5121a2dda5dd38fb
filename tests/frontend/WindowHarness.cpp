/*
 * Runs a real window loop over the fixture assets and hands each drawn frame to the test as
 * pixels, bottom row first. Open wraps the overlay option so that the picture is read back into
 * captured_ after the test's own drawing; Frame then runs the loop once and returns that copy.
 * Options have to be set before Open, and Frame and Loop need an Open first, because the loop does
 * not exist until then. Temporary folders are noted in one shared list, which a global test
 * environment empties after the last test.
 */
#include "WindowHarness.h"

#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/frontend/Screenshot.h"

// What the system's libraries keep until exit (SDL's session bus connection) is theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its name, hence the C linkage, and ignores leaks whose
    // stack passes through the library named here.
    return "leak:libdbus-1.so\n";
}

namespace frontend_test {
namespace {

// A static inside a function is built on first use, so the list is there whichever file's statics
// are initialised first.
std::vector<std::filesystem::path>& TempFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// Stops the display and removes the test's temporary folders once every test has run.
class CleanUpAtEnd : public ::testing::Environment {
  public:
    void TearDown() override {
        XvfbDisplay::Shared().Stop();
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not keep the others from being tried.
        std::error_code ec;
        for (auto& folder : TempFolders())
            std::filesystem::remove_all(folder, ec);
    }
};
// The variable exists to make the call before main runs; googletest owns the environment and
// deletes it.
[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new CleanUpAtEnd);

}  // namespace

Pixel Image::At(int x, int y) const {
    // Outside the image the answer is all zeros, alpha included. This also covers the empty image
    // of a failed Load.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Widened before multiplying, so large images do not overflow int. In a 320 wide image (10, 2)
    // starts at byte (640 + 10) * 4 = 2600.
    const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Image Image::Load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    size_t stride = size_t(image.width) * 4;
    image.rgba.resize(stride * size_t(image.height));
    // Turns the rows over: in a 240 high image, row 0 here is row 239 of the file.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + stride * size_t(y), data + stride * size_t(image.height - 1 - y),
                    stride);
    stbi_image_free(data);
    return image;
}

int Image::CountDifferent(int x0, int y0, int x1, int y1, Pixel background, int tolerance) const {
    int n = 0;
    // x1 and y1 are exclusive. Parts of the box beyond the image are compared as black.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (At(x, y).Difference(background) > tolerance) ++n;
    return n;
}

std::pair<int, int> Image::RowsDifferent(int x0, int x1, Pixel background, int tolerance) const {
    int low = -1, high = -1;
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x)
            if (At(x, y).Difference(background) > tolerance) {
                // Rows are visited upwards, so the first match fixes `low` and each later one
                // moves `high`.
                if (low < 0) low = y;
                high = y;
                break;
            }
    return {low, high};
}

std::filesystem::path FixtureAssets() {
    return std::filesystem::path(SPRINTWAY_FRONTEND_FIXTURES) / "assets";
}

std::filesystem::path TempFolder(const std::string& name) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() /
               ("sprintway-frontend-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    TempFolders().push_back(dir);
    return dir;
}

WindowHarness::WindowHarness(int width, int height) {
    platform::EngineConfig config;
    config.assets = FixtureAssets();
    engine_ = std::make_unique<platform::Engine>(config);
    options.width = width;
    options.height = height;
    // No waiting for the display and a fixed step of 1/60 s, so results do not depend on the
    // machine's speed.
    options.vsync = false;
    options.audio = false;
    options.fixedFrameTime = 1.0f / 60;
}

WindowHarness::~WindowHarness() {
    // The loop was given a reference to the engine, so it is closed and destroyed first. It is
    // null if Open was never called.
    if (loop_) loop_->Close();
    loop_.reset();
    engine_.reset();
}

::testing::AssertionResult WindowHarness::Open() {
    // Capture after the test's drawing (or the models), before the buffers swap.
    auto userOverlay = options.overlay;
    // Calls the saved copy, since options.overlay is now this lambda and would call itself. It
    // also holds `this`, so the harness must stay where it is while the loop lives.
    options.overlay = [this, userOverlay](platform::Graphics& g, const platform::WindowMetrics& m) {
        if (userOverlay) userOverlay(g, m);
        captured_.width = m.pixelWidth;
        captured_.height = m.pixelHeight;
        captured_.rgba = g.ReadPixels(m.pixelWidth, m.pixelHeight);
    };
    loop_ = std::make_unique<platform::WindowLoop>(*engine_, options);
    std::string error;
    if (!loop_->Open(error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// SPRINTWAY_TEST_IMAGES=folder keeps every captured frame as a PNG, for looking at a failure.
void WindowHarness::Keep() {
    const char* folder = std::getenv("SPRINTWAY_TEST_IMAGES");
    if (!folder || !*folder) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
    std::string error;
    // The counter keeps the frames of one test apart. A failed write is ignored, so it cannot fail
    // the test.
    platform::WritePng(std::filesystem::path(folder) / (name + "-" + std::to_string(++kept_) + ".png"),
                       captured_.width, captured_.height, captured_.rgba, error);
}

Image WindowHarness::Frame(
    const std::function<void(platform::Graphics&, const platform::WindowMetrics&)>& draw) {
    loop_->SetDraw(draw);
    loop_->Frame();
    Keep();
    return captured_;
}

Image WindowHarness::Frame() {
    // Clears the drawing a previous Frame(draw) may have left, so the engine's models are drawn
    // again.
    loop_->SetDraw(nullptr);
    loop_->Frame();
    Keep();
    return captured_;
}

}  // namespace frontend_test
