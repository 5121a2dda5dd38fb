// The fixture scene through the real window path: a road of boxes under a bent world, a light, and a
// canvas with a button and a Cyrillic label, drawn and saved as a screenshot by RunWindow.
#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "platform/core/Objects.h"
#include "platform/frontend/WindowLoop.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"

namespace frontend_test {
namespace {

const Pixel kSky{128, 179, 230, 255};

bool Yellow(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b < 120;
}
bool Green(Pixel p) {
    return p.g > 120 && p.r < 80 && p.b < 100;
}

int Count(const Image& image, int x0, int y0, int x1, int y1, bool (*test)(Pixel)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += test(image.At(x, y));
    return n;
}

// Runs the scene for a few frames at 1280x720 and returns the screenshot RunWindow wrote.
Image RunRoad(const std::string& name, bool bend) {
    platform::RegisterRenderTypes();
    platform::RegisterUITypes();
    platform::EngineConfig config;
    config.assets = FixtureAssets();
    platform::Engine engine(config);
    EXPECT_TRUE(engine.Start("Road"));
    if (!bend) platform::Objects::Find("Bend")->SetActive(false);
    platform::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    options.frames = 3;
    options.fixedFrameTime = 1.0f / 60;
    options.screenshot = (TempFolder(name) / "road.png").string();
    EXPECT_EQ(platform::RunWindow(engine, options), 0);
    return Image::Load(options.screenshot);
}

class SceneWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { REQUIRE_DISPLAY(); }
};

TEST_F(SceneWindowTest, RoadSceneScreenshotShowsTheWorldTheHudAndTheBend) {
    Image bent = RunRoad("bent", true);
    ASSERT_EQ(bent.width, 1280);
    ASSERT_EQ(bent.height, 720);

    // Not blank: sky, road, crates, the runner and the HUD are all there.
    int sky = 0, other = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4)
            (bent.At(x, y).Difference(kSky) <= 6 ? sky : other)++;
    EXPECT_GT(sky, 1000);
    EXPECT_GT(other, 5000);

    // The label "Привет" (yellow) is inside its rectangle, 40 px from the bottom left, 320 x 90, and
    // nowhere else.
    int label = Count(bent, 40, 40, 360, 130, Yellow);
    EXPECT_GT(label, 1500);
    EXPECT_EQ(Count(bent, 0, 0, 1280, 720, Yellow), label);

    // The button: green with rounded corners, 40 px from the top right, and its white label inside.
    int bx0 = 1280 - 40 - 260, by0 = 720 - 40 - 90;
    EXPECT_GT(Count(bent, bx0 + 20, by0 + 10, bx0 + 240, by0 + 80, Green), 6000);
    EXPECT_FALSE(Green(bent.At(bx0, by0))) << "rounded corner";
    EXPECT_GT(bent.CountDifferent(bx0 + 30, by0 + 20, bx0 + 230, by0 + 70, bent.At(bx0 + 10, by0 + 45)), 300)
        << "the button's label";

    // Without the bend the far road lies lower on the screen: the highest road row in the middle
    // columns (away from the HUD) rises with the vertical bend.
    Image flat = RunRoad("flat", false);
    ASSERT_EQ(flat.width, 1280);
    int bentTop = bent.RowsDifferent(400, 880, kSky).second;
    int flatTop = flat.RowsDifferent(400, 880, kSky).second;
    ASSERT_GT(flatTop, 0);
    EXPECT_GT(bentTop, flatTop + 40) << "bent " << bentTop << ", flat " << flatTop;
    // Near the camera both runs are the same picture.
    EXPECT_EQ(bent.CountDifferent(400, 0, 880, 20, flat.At(640, 10), 0),
              flat.CountDifferent(400, 0, 880, 20, flat.At(640, 10), 0));
}

}  // namespace
}  // namespace frontend_test
