// The drawing layers on a real GL context: the world bend, fog, shadows, text, rounded rectangles,
// clipping, and re-creating every GL object mid-run.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "WindowHarness.h"
#include "platform/frontend/GlyphLayout.h"
#include "platform/frontend/RenderModelDrawer.h"

namespace frontend_test {
namespace {

using platform::Color;
using platform::DrawView;
using platform::Graphics;
using platform::PrimitiveType;
using platform::WindowMetrics;

// The clear colour used by the world tests. Each channel times 255, rounded, gives the pixel
// below: 0.5 becomes 128, 0.7 becomes 179 and 0.9 becomes 230. The two must change together,
// because the tests take any pixel that differs from kSkyPixel as something drawn.
const Color kSky{0.5f, 0.7f, 0.9f, 1};
const Pixel kSkyPixel{128, 179, 230, 255};

// Scales first and translates second, so the position is not multiplied by the scale. A box placed
// at y -0.1 with height 0.2 therefore has its top exactly at y 0.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1), position), scale);
}

// The camera stands 3 up and 4 behind the start of the road, tilted 12 degrees down towards +z.
// Shadows are off here, so a test that wants them has to switch them on in the view it gets back.
// The aspect ratio comes from the pixel size, the same size that is later passed to Begin.
DrawView CameraLookingDownTheRoad(const WindowMetrics& m) {
    DrawView view;
    view.view = platform::CameraView({0, 3, -4}, glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)));
    view.projection = platform::CameraProjection(60, float(m.pixelWidth) / float(m.pixelHeight), 0.3f, 500);
    view.clearColor = kSky;
    view.light.shadows = false;
    return view;
}

// A road of boxes from the camera to 120 m ahead.
void DrawRoad(Graphics& g, const WindowMetrics& m, DrawView view) {
    g.World().Begin(view, m.pixelWidth, m.pixelHeight);
    // Boxes 1.8 long stand 2 apart, which leaves gaps of 0.2, yet no sky shows through them. Even
    // at the first gap, a sight line over the edge at z 0.9 drops only about 0.12 before z 1.1 and
    // meets the next box's 0.2 high front face.
    for (int i = 0; i < 60; ++i)
        g.World().DrawMesh(g.Primitive(PrimitiveType::Box), Place({0, -0.1f, float(i) * 2}, {3, 0.2f, 1.8f}),
                           {0.3f, 0.3f, 0.35f, 1});
    g.World().End();
}

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        ASSERT_TRUE(window.Open());
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own window and graphics,
    // and nothing drawn or re-created in one test carries over to the next.
    WindowHarness window;
};

TEST_F(DrawingTest, BendRaisesAndShiftsTheFarRoad) {
    auto road = [&](float bendX, float bendY) {
        return window.Frame([&](Graphics& g, const WindowMetrics& m) {
            DrawView view = CameraLookingDownTheRoad(m);
            // The first field switches the bend on, and is true as soon as either amount is
            // non-zero. road(0, 0) is thus drawn with the bend off and serves as the reference for
            // the other three images.
            view.bend = {bendX != 0 || bendY != 0, bendX, bendY, 0};
            DrawRoad(g, m, view);
        });
    };
    Image flat = road(0, 0), raised = road(0, 0.004f), lowered = road(0, -0.002f), left = road(-0.004f, 0);
    int centre = flat.width / 2;
    // Looks at a narrow strip around the centre column and returns the lowest and highest rows
    // that are not sky. Rows count from the bottom, so the second value is the far end of the
    // road.
    auto [flatLow, flatTop] = flat.RowsDifferent(centre - 2, centre + 2, kSkyPixel);
    ASSERT_GT(flatTop, 0) << "the road is drawn";
    // Near the camera the bend is nothing, so the bottom of the road stays put.
    EXPECT_EQ(raised.RowsDifferent(centre - 2, centre + 2, kSkyPixel).first, flatLow);
    // The whole width is searched here, not just the centre strip. The downward bend is half as
    // strong as the upward one, hence the smaller margin of 5 rows against 10.
    EXPECT_GT(raised.RowsDifferent(0, raised.width, kSkyPixel).second, flatTop + 10);
    EXPECT_LT(lowered.RowsDifferent(0, lowered.width, kSkyPixel).second, flatTop - 5);
    // Bent sideways, the far end leaves the centre line: the horizon row is empty in the middle.
    int farRow = flatTop - 2;
    // First proves that the unbent road does cover this pixel; without that, finding sky there in
    // the sideways image would prove nothing.
    EXPECT_NE(flat.At(centre, farRow).Difference(kSkyPixel), 0);
    EXPECT_LE(left.At(centre, farRow).Difference(kSkyPixel), 24);
}

TEST_F(DrawingTest, FogFadesTheFarRoadIntoTheSky) {
    Image fogged = window.Frame([&](Graphics& g, const WindowMetrics& m) {
        DrawView view = CameraLookingDownTheRoad(m);
        // The fog has the colour of the sky, so a fully fogged road cannot be told from the
        // background. The road runs to about z 119, far past the 40 given here, while its nearest
        // boxes lie around the 5.
        view.fog = {true, kSky, 5, 40};
        DrawRoad(g, m, view);
    });
    Image clear = window.Frame(
        [&](Graphics& g, const WindowMetrics& m) { DrawRoad(g, m, CameraLookingDownTheRoad(m)); });
    int centre = clear.width / 2;
    // The rows are measured on the clear image, because in the fogged one the far road blends into
    // the sky and its top row would be found too low. Both images share a camera, so the same rows
    // show the same stretch of road.
    auto [low, top] = clear.RowsDifferent(centre - 2, centre + 2, kSkyPixel);
    ASSERT_GT(top, low);
    EXPECT_GT(clear.At(centre, top - 1).Difference(kSkyPixel), 60);
    EXPECT_LT(fogged.At(centre, top - 1).Difference(kSkyPixel), 8) << "the far road is all fog";
    EXPECT_GT(fogged.At(centre, low + 2).Difference(kSkyPixel), 60) << "the near road is not";
}

TEST_F(DrawingTest, ShadowsDarkenTheGroundOnlyWhenAsked) {
    auto scene = [&](bool shadows) {
        return window.Frame([&](Graphics& g, const WindowMetrics& m) {
            DrawView view = CameraLookingDownTheRoad(m);
            // Light from straight above puts the sphere's shadow directly beneath it, centred on x
            // 0, z 8, which is why the test can pick its sample points without working out a
            // slant.
            view.light.direction = {0, -1, 0};
            view.light.shadows = shadows;
            view.light.shadowStrength = 0.5f;
            g.World().Begin(view, m.pixelWidth, m.pixelHeight);
            g.World().DrawMesh(g.Primitive(PrimitiveType::Plane), Place({0, 0, 10}, {3, 1, 3}),
                               {0.8f, 0.8f, 0.8f, 1});
            g.World().DrawMesh(g.Primitive(PrimitiveType::Sphere), Place({0, 2, 8}, {1.5f, 1.5f, 1.5f}),
                               {0.9f, 0.2f, 0.2f, 1});
            g.World().End();
        });
    };
    Image lit = scene(false), shadowed = scene(true);
    // Project the point under the sphere to find it on the screen.
    WindowMetrics m{320, 240, 320, 240};
    // Rebuilds the camera that the frames were drawn with. This holds only while the harness
    // window is 320 x 240, as a different shape would change the projection and move the sample
    // points.
    DrawView view = CameraLookingDownTheRoad(m);
    auto screen = [&](glm::vec3 p) {
        glm::vec4 c = view.projection * view.view * glm::vec4(p, 1);
        // Dividing by w gives -1 to 1 across the screen, which is then mapped to pixels: an x of
        // 0.05 becomes 0.525 * 320 = 168. The y is not flipped, since image rows count from the
        // bottom as well.
        return glm::ivec2((c.x / c.w * 0.5f + 0.5f) * 320, (c.y / c.w * 0.5f + 0.5f) * 240);
    };
    glm::ivec2 under = screen({0.5f, 0, 8}), aside = screen({-10, 0, 18});
    EXPECT_GT(lit.At(under.x, under.y).Difference(shadowed.At(under.x, under.y)), 60);
    // Difference does not say which image is brighter, so this check makes sure that the change is
    // a darkening.
    EXPECT_LT(shadowed.At(under.x, under.y).r, lit.At(under.x, under.y).r);
    EXPECT_EQ(lit.At(aside.x, aside.y), shadowed.At(aside.x, aside.y)) << "ground out of the shadow";
}

// A box standing on a ground plane under a slanting sun: its shadow is dark to the same depth all over
// (however many of its faces cover a pixel), the plane itself casts nothing onto what lies beside
// the shadow, and past the light's shadow distance there is no shadow at all.
TEST_F(DrawingTest, ShadowsDarkenOnceAndEndAtTheShadowDistance) {
    auto scene = [&](bool shadows, float distance) {
        return window.Frame([&](Graphics& g, const WindowMetrics& m) {
            DrawView view = CameraLookingDownTheRoad(m);
            // The light falls at 45 degrees, so a point at height h throws its shadow h further
            // along x. The box's top is at y 2, and its edge at x -1 therefore shades the ground
            // as far as x 1.
            view.light.direction = {1, -1, 0};
            view.light.shadows = shadows;
            view.light.shadowStrength = 0.5f;
            view.light.shadowDistance = distance;
            g.World().Begin(view, m.pixelWidth, m.pixelHeight);
            g.World().DrawMesh(g.Primitive(PrimitiveType::Plane), Place({0, 0, 10}, {3, 1, 3}),
                               {0.8f, 0.8f, 0.8f, 1});
            g.World().DrawMesh(g.Primitive(PrimitiveType::Box), Place({-2, 1, 10}, {2, 2, 2}),
                               {0.2f, 0.4f, 0.9f, 1});
            g.World().End();
        });
    };
    // The sample points lie about 14 m from the camera, so a distance of 40 takes them in and 8
    // leaves them out. The points are expected to be dark with distance 0 too, so 0 does not mean
    // that shadows end at once.
    Image lit = scene(false, 0), shadowed = scene(true, 0), near = scene(true, 40), short_ = scene(true, 8);
    WindowMetrics m{320, 240, 320, 240};
    DrawView view = CameraLookingDownTheRoad(m);
    auto at = [&](const Image& image, glm::vec3 p) {
        glm::vec4 c = view.projection * view.view * glm::vec4(p, 1);
        return image.At(int((c.x / c.w * 0.5f + 0.5f) * 320), int((c.y / c.w * 0.5f + 0.5f) * 240));
    };
    // The box spans x -3 to -1; the sun slides its top 2 m further along x.
    for (glm::vec3 p : {glm::vec3(-0.8f, 0, 9.5f), glm::vec3(0.5f, 0, 10), glm::vec3(0.6f, 0, 10.6f)}) {
        Pixel before = at(lit, p), after = at(shadowed, p);
        // A strength of 0.5 halves the colour once: 200 should become 100. If two faces over the
        // same pixel both darkened it, the result would be 50. The margin of 3 absorbs rounding.
        EXPECT_NEAR(after.r, before.r / 2, 3) << "at x " << p.x << ", z " << p.z;
        EXPECT_NEAR(after.g, before.g / 2, 3) << "at x " << p.x << ", z " << p.z;
        EXPECT_EQ(at(near, p), after) << "well inside the shadow distance";
        EXPECT_EQ(at(short_, p), before) << "past the shadow distance";
    }
    // The shadow ends at x 1, so x 2 is open ground. The plane goes through the same DrawMesh as
    // the box, and exact equality shows that it does not shade itself.
    glm::vec3 beside(2, 0, 10);
    EXPECT_EQ(at(shadowed, beside), at(lit, beside)) << "the plane darkens nothing";
}

// A shadow multiplies the ground by its colour, channel by channel: tinted like the light it leaves,
// and at no strength darker than that colour.
TEST_F(DrawingTest, ShadowsTakeTheirColourNotBlack) {
    const Color tint{0.6f, 0.7f, 0.9f, 1};
    auto scene = [&](bool shadows) {
        return window.Frame([&](Graphics& g, const WindowMetrics& m) {
            DrawView view = CameraLookingDownTheRoad(m);
            view.light.direction = {0, -1, 0};
            view.light.shadows = shadows;
            view.light.shadowStrength = 1;
            view.light.shadowColor = tint;
            g.World().Begin(view, m.pixelWidth, m.pixelHeight);
            g.World().DrawMesh(g.Primitive(PrimitiveType::Plane), Place({0, 0, 10}, {3, 1, 3}),
                               {0.4f, 0.4f, 0.4f, 1});
            g.World().DrawMesh(g.Primitive(PrimitiveType::Box), Place({0, 1.5f, 10}, {2, 1, 2}),
                               {0.9f, 0.2f, 0.2f, 1});
            g.World().End();
        });
    };
    Image lit = scene(false), shadowed = scene(true);
    WindowMetrics m{320, 240, 320, 240};
    DrawView view = CameraLookingDownTheRoad(m);
    glm::vec4 c = view.projection * view.view * glm::vec4(0.5f, 0, 9.5f, 1);
    const int x = int((c.x / c.w * 0.5f + 0.5f) * 320), y = int((c.y / c.w * 0.5f + 0.5f) * 240);
    Pixel before = lit.At(x, y), after = shadowed.At(x, y);
    EXPECT_NEAR(after.r, before.r * tint.r, 3);
    EXPECT_NEAR(after.g, before.g * tint.g, 3);
    EXPECT_NEAR(after.b, before.b * tint.b, 3);
}

// The shadow colour a scene's sun and ambient light give: the sun's share taken away, the ambient's
// tint kept, and never near black however strong the sun or dark the ambient.
TEST(ShadowColour, IsWhatTheAmbientLeavesTintedAndNeverDark) {
    using platform::RenderModelDrawer;
    auto luminance = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const glm::vec3 slanting{0.3f, -0.8f, 0.5f};
    struct Case {
        const char* what;
        Color sun;
        float intensity;
        glm::vec3 direction;
        Color ambient;
    };
    const Case cases[] = {
        {"the city's light", {1.0f, 0.96f, 0.87f, 1}, 1.15f, slanting, {0.43f, 0.50f, 0.52f, 1}},
        {"a strong sun over a dark ambient", {1, 1, 1, 1}, 3, {0, -1, 0}, {0.05f, 0.05f, 0.1f, 1}},
        {"no ambient at all", {1, 1, 1, 1}, 1, slanting, {0, 0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Color s = RenderModelDrawer::ShadowColor(k.sun, k.intensity, k.direction, k.ambient);
        EXPECT_GE(luminance(s), RenderModelDrawer::kShadowFloor - 1e-4f);
        EXPECT_LT(luminance(s), 1.0f) << "a shadow still darkens";
        if (k.ambient.b > k.ambient.r) {
            EXPECT_GT(s.b, s.r) << "the ambient's cool tint shows";
        }
    }
    Color weak = RenderModelDrawer::ShadowColor({1, 1, 1, 1}, 0.2f, {0, -1, 0}, {0.6f, 0.6f, 0.6f, 1});
    EXPECT_NEAR(weak.r, 0.6f / 0.8f, 1e-4f) << "a weak sun casts a faint shadow, by the light it takes";
    Color sunset = RenderModelDrawer::ShadowColor({1, 1, 1, 1}, 1, {1, 0, 0}, {0.4f, 0.4f, 0.4f, 1});
    EXPECT_EQ(sunset.r, 1.0f) << "a sun along the ground lights nothing the shadow could take away";
}

TEST_F(DrawingTest, CyrillicTextFillsItsRectangleAndNothingElse) {
    // Kept outside the frame's lambda so that the bounds and glyphs can be compared with the image
    // afterwards. The glyph pointers lead into the font of the window's graphics, so the window
    // has to outlive their use.
    platform::GlyphLayout layout;
    Image image = window.Frame([&](Graphics& g, const WindowMetrics& m) {
        platform::DrawView view;
        view.clearColor = Color::Black();
        // An empty world pass clears the frame to black before the text goes on top. The counts
        // below depend on this, as they take each pixel that is not black as ink.
        g.World().Begin(view, m.pixelWidth, m.pixelHeight);
        g.World().End();
        platform::GlyphStyle style;
        style.size = 40;
        style.align = platform::GlyphAlign::Center;
        style.verticalAlign = platform::GlyphVerticalAlign::Middle;
        layout.Layout(g.GetFont(), {"Привет", Color::White()}, {20, 100, 280, 60}, style);
        g.Ui().Begin(m.pixelWidth, m.pixelHeight);
        g.Ui().DrawText(layout);
        g.Ui().End();
    });
    platform::PixelRect r = layout.Bounds();
    ASSERT_EQ(layout.Glyphs().size(), 6u);
    Pixel black{0, 0, 0, 255};
    // The bounds are fractional, so they are widened to whole pixels: the low sides are cut down
    // and the high sides get one more. Otherwise the soft edge of a letter could count as ink
    // outside the box.
    int x0 = int(r.x), x1 = int(r.Right()) + 1, y0 = int(r.y), y1 = int(r.Top()) + 1;
    int inside = image.CountDifferent(x0, y0, x1, y1, black);
    EXPECT_GT(inside, (x1 - x0) * (y1 - y0) / 10) << "the letters cover part of their box";
    // Counting over the whole image and getting the same number as inside the box means that no
    // pixel outside it was touched.
    EXPECT_EQ(image.CountDifferent(0, 0, image.width, image.height, black), inside) << "no ink outside it";
    // Each letter has ink of its own: every glyph's column span holds some.
    for (const auto& p : layout.Glyphs()) {
        // The glyph's left and right are fractions of the font size, so they are multiplied by the
        // 40 set in the style and added to the pen position.
        int gx0 = int(p.x + p.glyph->left * 40), gx1 = int(p.x + p.glyph->right * 40);
        EXPECT_GT(image.CountDifferent(gx0, y0, gx1, y1, black), 20)
            << "glyph U+" << std::hex << uint32_t(p.glyph->codePoint);
    }
}

TEST_F(DrawingTest, ClipsAndRoundedCorners) {
    Pixel black{0, 0, 0, 255};
    Image image = window.Frame([&](Graphics& g, const WindowMetrics& m) {
        platform::DrawView view;
        view.clearColor = Color::Black();
        g.World().Begin(view, m.pixelWidth, m.pixelHeight);
        g.World().End();
        g.Ui().Begin(m.pixelWidth, m.pixelHeight);
        // The lower left corner is rounded about (50, 50) with radius 30. Pixel (22, 22) is about
        // 39 away and stays black, while (80, 21) lies on the straight stretch between x 50 and
        // 110 and is filled.
        g.Ui().DrawRoundedRect({20, 20, 120, 80}, 30, Color::White());
        // The clip covers x 160 to 210 and the red rectangle reaches x 300, so x 180 is drawn and
        // x 250 is cut off.
        g.Ui().PushClip({160, 20, 50, 80});
        g.Ui().DrawRect({160, 20, 140, 80}, {1, 0, 0, 1});
        g.Ui().PopClip();
        // Lies above the clip's top at y 100, so it shows up only if PopClip really lifted the
        // clip. Half of 255 over black gives the expected 128.
        g.Ui().DrawRect({160, 150, 20, 20}, {0, 1, 0, 0.5f});
        g.Ui().End();
    });
    EXPECT_EQ(image.At(80, 60), (Pixel{255, 255, 255, 255})) << "inside";
    EXPECT_EQ(image.At(22, 22), black) << "cut corner";
    EXPECT_EQ(image.At(80, 21), (Pixel{255, 255, 255, 255})) << "straight edge reaches the rectangle";
    EXPECT_EQ(image.At(80, 18), black) << "but not past it";
    EXPECT_EQ(image.At(180, 60), (Pixel{255, 0, 0, 255})) << "inside the clip";
    EXPECT_EQ(image.At(250, 60), black) << "clipped";
    EXPECT_NEAR(image.At(170, 160).g, 128, 2) << "half transparent";
}

TEST_F(DrawingTest, RecreatingEveryGlObjectMidRunDrawsTheSame) {
    // One scene that uses meshes, the bend, shadows, a rounded rectangle and text, so an object
    // that is not rebuilt properly is likely to show in the image. All three frames use it
    // unchanged, which is what permits the byte for byte comparison.
    auto draw = [&](Graphics& g, const WindowMetrics& m) {
        DrawView view = CameraLookingDownTheRoad(m);
        view.bend = {true, 0.001f, 0.002f, 0};
        view.light.shadows = true;
        DrawRoad(g, m, view);
        g.Ui().Begin(m.pixelWidth, m.pixelHeight);
        g.Ui().DrawRoundedRect({10, 10, 100, 40}, 10, {1, 1, 0, 1});
        g.Ui().DrawText("Счёт 42", 20, 22, 20, Color::Black());
        g.Ui().End();
    };
    Image before = window.Frame(draw);
    std::string error;
    ASSERT_TRUE(window.Loop().GetGraphics().RecreateAll(false, error)) << error;
    Image after = window.Frame(draw);
    EXPECT_EQ(before.rgba, after.rgba);
    // A lost context: the old names are forgotten, not deleted, and everything is made again.
    ASSERT_TRUE(window.Loop().GetGraphics().RecreateAll(true, error)) << error;
    Image afterLoss = window.Frame(draw);
    EXPECT_EQ(before.rgba, afterLoss.rgba);
    EXPECT_EQ(platform::Graphics::TakeErrors(), "");
}

// The phone's flavour: the same shader bodies under the OpenGL ES 3.0 header, on a real ES context.
TEST(GlesDrawingTest, TheShadersBuildForOpenGlEs3) {
    REQUIRE_DISPLAY();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // These attributes are global to SDL and are read when the window and context are created, so
    // they must be set first. Setting the flags to 0 clears whatever an earlier window in the same
    // process asked for.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no OpenGL ES 3 context here: " << SDL_GetError();
    }
    // Loads the GL functions again for this context, which creating it has just made current.
    // Pointers fetched for a desktop context need not be valid here.
    ASSERT_NE(gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)), 0);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("OpenGL ES"),
              std::string::npos);
    {
        // The inner block destroys the graphics while the context still exists; deleting GL
        // objects after the context is gone would have nothing to act on.
        platform::Graphics graphics;
        std::string error;
        ASSERT_TRUE(graphics.LoadFont(SPRINTWAY_BUILD_FONT, error)) << error;
        EXPECT_TRUE(graphics.Create(platform::GlFlavour::Es30, error)) << error;
        graphics.Release();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace frontend_test
